#pragma once

#include "platform/Clock.h"

// Seconds after local midnight of the instant: hour × 3600 + minute × 60 + second, 0 to 86399.
// The daemon counts its schedules and the app its time rows by it; one definition serves both,
// so that a program holding the two (hushwellctl) has no second one.
inline int GetTimeElapsedForTheday(double date) {
  platform::LocalTime local = platform::localTime(date);
  return local.hour * 3600 + local.minute * 60 + local.second;
}
