/*
 * Owns the sd-event object, runs program callbacks so their exceptions stop the loop instead of
 * escaping, and reads the realtime clock in microseconds.
 */
#include "platform/bus/RunLoopCore.h"

#include <ctime>

namespace platform {

RunLoopCore::RunLoopCore() {
  if (sd_event_new(&event_) < 0) {
    event_ = nullptr;
  }
}

RunLoopCore::~RunLoopCore() {
  if (event_ != nullptr) {
    (void)sd_event_unref(event_);
  }
}

void RunLoopCore::invoke(const std::function<void()>& callback) noexcept {
  try {
    callback();
  } catch (...) {
    // Only the first exception is kept. A later one still stops the loop but is dropped.
    if (!failure) {
      failure = std::current_exception();
    }
    isStopRequested = true;
  }
}

void RunLoopCore::requestStop(int code) {
  if (!isRunning) {
    return;
  }
  isStopRequested = true;
  exitCode = code;
}

unsigned long long realtimeMicroseconds() {
  timespec reading{};
  clock_gettime(CLOCK_REALTIME, &reading);
  // Nanoseconds are truncated: 2 s and 1,500,999 ns give 2,001,500 µs.
  return static_cast<unsigned long long>(reading.tv_sec) * 1000000ull +
         static_cast<unsigned long long>(reading.tv_nsec) / 1000ull;
}

}  // namespace platform
