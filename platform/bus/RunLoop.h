#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/bus/FdWatch.h"
#include "platform/bus/SignalWatch.h"
#include "platform/bus/Timer.h"

namespace platform {

class RunLoopCore;

// The one event loop of a program's thread: timers, watched descriptors, signals and the handset
// bus are its sources, and their callbacks run one at a time on the thread that runs the loop.
// A loop and everything attached to it belong to that one thread.
//
// A callback that throws ends the loop: the exception is kept and rethrown from run(), so it
// reaches the program without unwinding through the C code beneath the loop.
class RunLoop {
 public:
  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Runs until stop() and returns the code given to it; -1 when the loop cannot run (no loop
  // could be made, or it is already running).
  int run();
  // Runs until stop() or until the given number of seconds have passed; none on timing out, -1
  // without running when the time limit cannot be armed.
  std::optional<int> runFor(double seconds);
  // Ends the current run() after the callback that calls it returns. Does nothing when the
  // loop is not running.
  void stop(int exitCode = 0);
  bool isRunning() const;

  // Fires first at firstFiring (a wall-clock date, seconds since 1970 as platform::now() counts
  // them), then every interval seconds. A first firing in the past fires at once. Either kind of
  // timer is none when it could not be armed.
  std::unique_ptr<Timer> addRepeatingTimer(double firstFiring, double interval, std::function<void()> onFire);
  // Fires once at the date, at once when the date is not ahead of now; cancel() or destroying
  // the timer withdraws it.
  std::unique_ptr<Timer> addOneShotTimer(double date, std::function<void()> onFire,
                                         TimerWakesSystem wakes = TimerWakesSystem::No);
  // Calls onReadable whenever the descriptor has something to read.
  std::unique_ptr<FdWatch> watchReadable(int fd, std::function<void()> onReadable);
  // Calls onSignal when the process receives the signal, for instance SIGTERM to end the loop.
  std::unique_ptr<SignalWatch> watchSignal(int signalNumber, std::function<void()> onSignal);

  // The loop as the bus layer attaches to it.
  RunLoopCore& core() const { return *core_; }

 private:
  std::unique_ptr<RunLoopCore> core_;
};

}  // namespace platform
