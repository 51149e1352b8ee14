#pragma once

#include <exception>
#include <functional>
#include <memory>

#include <systemd/sd-event.h>

// Inside the bus layer only: the sd-event loop that a RunLoop wraps, shared with its sources
// and with the bus connection attached to it.
namespace platform {

struct EventSourceRelease {
  void operator()(sd_event_source* source) const { (void)sd_event_source_disable_unref(source); }
};
using EventSourceHandle = std::unique_ptr<sd_event_source, EventSourceRelease>;

class RunLoopCore {
 public:
  RunLoopCore();
  ~RunLoopCore();
  RunLoopCore(const RunLoopCore&) = delete;
  RunLoopCore& operator=(const RunLoopCore&) = delete;

  // None when the loop could not be made (no file descriptors left); every source is then inert.
  sd_event* event() const { return event_; }

  // Runs a callback of the program. C code of the loop and the bus lies below it, so an exception
  // must not unwind through it: the first one is kept, the loop stops, and run() rethrows it.
  void invoke(const std::function<void()>& callback) noexcept;

  void requestStop(int exitCode);

  bool isRunning = false;
  bool isStopRequested = false;
  int exitCode = 0;
  std::exception_ptr failure;

 private:
  sd_event* event_ = nullptr;
};

// The realtime clock in microseconds, as the loop's timers count it. Under faketime this is the
// shifted clock, and the kernel deadlines sd-event derives from it are shifted back for us.
unsigned long long realtimeMicroseconds();

}  // namespace platform
