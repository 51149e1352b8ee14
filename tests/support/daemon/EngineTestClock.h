#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/Clock.h"

// Pins "now" and the time zone for a test, and gives local wall-clock instants.
class EngineTestClock {
 public:
  explicit EngineTestClock(const char* zone = "Europe/Berlin") {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~EngineTestClock() {
    platform::setFakeNow(std::nullopt);
    ::unsetenv("TZ");
    ::tzset();
  }
  static double at(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return platform::makeLocalTime(year, month, day, hour, minute, second);
  }
  void set(double when) { platform::setFakeNow(when); }
  static std::string show(double when) { return platform::formatLocalTime(when); }
};
