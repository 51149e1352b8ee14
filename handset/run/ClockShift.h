#pragma once

#include <optional>
#include <string>
#include <vector>

// Running a handset at another wall-clock time (`handset run --at`). Every process of the
// handset runs under libfaketime with the same relative offset, so each one's clock starts at
// the chosen time and then advances normally, and a program started later (a restarted daemon)
// lands on the same shifted clock rather than back at the chosen start.
namespace handset {

// The instant of "YYYY-MM-DD HH:MM:SS" in the local time zone (TZ); none when the text is not
// exactly of that form or names a day that does not exist.
std::optional<double> parseLocalDateTime(const std::string& text);

// The machine's own wall clock, which libfaketime does not shift.
double machineNow();
// Seconds by which this process's clock differs from the machine's (0 without faketime).
double observedClockShift();

// The library that keeps the monotonic timers of a shifted program right (ClockShiftTimers.c):
// HUSHWELL_CLOCK_SHIFT_TIMERS, else the installed one beside the program, else the built one.
std::optional<std::string> findClockShiftTimers();

// The environment entries that put a program on a clock shifted by whole seconds: the preload
// of the timer library and of libfaketime (HUSHWELL_LIBFAKETIME overrides where it is), the
// offset, the monotonic clocks left alone (the bus library's timeouts rely on them, and shifted
// into the past they would read negative), and the sanitizers' consent to libraries preloaded
// ahead of them.
std::vector<std::string> shiftedClockEnvironment(long shiftSeconds, const std::string& timersLibrary);

// The environment variable that marks a process already started on the shifted clock.
inline constexpr const char* ClockShiftVariable = "HUSHWELL_CLOCK_SHIFT";

}  // namespace handset
