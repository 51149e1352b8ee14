#pragma once

#include <functional>

namespace platform {

class RunLoop;

// Runs the loop until the condition holds, checking it every 10 ms, for at most the given time;
// false when the time ran out first or the loop could not arm its checks. Tests wait for bus traffic with it.
bool runUntil(RunLoop& loop, const std::function<bool()>& condition, double timeoutSeconds = 10);

}  // namespace platform
