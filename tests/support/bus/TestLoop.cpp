/*
 * Waits on a run loop for a condition, checking it every 10 ms, for at most the given time.
 */
#include "tests/support/bus/TestLoop.h"

#include "platform/Clock.h"
#include "platform/bus/RunLoop.h"

namespace platform {

bool runUntil(RunLoop& loop, const std::function<bool()>& condition, double timeoutSeconds) {
  if (condition()) {
    return true;
  }
  // The condition is checked right away and every 10 ms after that; the loop stops as soon as it
  // holds.
  auto check = loop.addRepeatingTimer(now(), 0.01, [&] {
    if (condition()) {
      loop.stop();
    }
  });
  if (!check) {
    return false;
  }
  // The condition is checked again because the run may end on a timeout.
  return loop.runFor(timeoutSeconds).has_value() && condition();
}

}  // namespace platform
