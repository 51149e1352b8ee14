/*
 * Drives the sd-event loop held by RunLoopCore and passes timer, descriptor and signal requests to
 * their create functions. A run ends on stop(), on a callback that throws, or on a failing
 * iteration. runFor bounds a run with a one-shot timer of its own.
 */
#include "platform/bus/RunLoop.h"

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/Clock.h"
#include "platform/bus/RunLoopCore.h"

namespace platform {

RunLoop::RunLoop() : core_(std::make_unique<RunLoopCore>()) {}

RunLoop::~RunLoop() = default;

int RunLoop::run() {
  // Both a loop that could not be made and a nested call from a callback return -1 without
  // touching the running state.
  if (core_->event() == nullptr || core_->isRunning) {
    return -1;
  }
  core_->isRunning = true;
  // Flags are reset per run, so a stop left by a callback that threw in the previous run does not
  // end this one at once.
  core_->isStopRequested = false;
  core_->exitCode = 0;
  // One source is dispatched per iteration, so a stop requested by a callback takes effect
  // before the next one runs.
  while (!core_->isStopRequested) {
    if (sd_event_run(core_->event(), UINT64_MAX) < 0) {
      core_->exitCode = -1;
      break;
    }
  }
  core_->isRunning = false;
  // isRunning is cleared before rethrowing, so the caller may catch the exception and run the loop
  // again.
  if (core_->failure) {
    std::rethrow_exception(std::exchange(core_->failure, nullptr));
  }
  return core_->exitCode;
}

std::optional<int> RunLoop::runFor(double seconds) {
  bool hasTimedOut = false;
  // The timer lives in deadline, which is destroyed on return. Its callback holds a reference to
  // hasTimedOut, and that destruction means it cannot fire after this call ends.
  auto deadline = addOneShotTimer(now() + seconds, [this, &hasTimedOut] {
    hasTimedOut = true;
    stop();
  });
  // Without its deadline the run could last for good.
  if (!deadline) {
    return -1;
  }
  int exitCode = run();
  if (hasTimedOut) {
    return std::nullopt;
  }
  return exitCode;
}

void RunLoop::stop(int exitCode) { core_->requestStop(exitCode); }

bool RunLoop::isRunning() const { return core_->isRunning; }

std::unique_ptr<Timer> RunLoop::addRepeatingTimer(double firstFiring, double interval, std::function<void()> onFire) {
  return Timer::create(*core_, firstFiring, interval, TimerWakesSystem::No, std::move(onFire));
}

std::unique_ptr<Timer> RunLoop::addOneShotTimer(double date, std::function<void()> onFire, TimerWakesSystem wakes) {
  return Timer::create(*core_, date, 0, wakes, std::move(onFire));
}

std::unique_ptr<FdWatch> RunLoop::watchReadable(int fd, std::function<void()> onReadable) {
  return FdWatch::create(*core_, fd, std::move(onReadable));
}

std::unique_ptr<SignalWatch> RunLoop::watchSignal(int signalNumber, std::function<void()> onSignal) {
  return SignalWatch::create(*core_, signalNumber, std::move(onSignal));
}

}  // namespace platform
