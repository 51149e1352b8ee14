#pragma once

#include <optional>
#include <string>

// The times people type at hushwellctl: durations ("30m", "1h30m"), times of day ("22:15") and
// dates ("2025-03-30"). Each reader gives none for anything it does not take whole.
namespace ctl {

// The longest stretch of manual mode a duration may ask for: a year.
inline constexpr double LongestDuration = 366.0 * 86400;

// Seconds of a duration made of whole numbers each followed by a unit, largest first and each
// unit at most once: "45s", "30m", "2h", "1h30m", "1d12h". Zero, empty and longer than
// LongestDuration give none.
std::optional<double> parseDuration(const std::string& text);

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
};
// "HH:MM" or "H:MM", 00:00 to 23:59.
std::optional<TimeOfDay> parseTimeOfDay(const std::string& text);

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};
// "YYYY-MM-DD" naming a day that exists.
std::optional<CalendarDate> parseDate(const std::string& text);

// The local day of an instant.
CalendarDate dateOf(double unixSeconds);
// The first instant of a local day, and of the day after it.
double startOfDay(const CalendarDate& date);
double startOfNextDay(const CalendarDate& date);

}  // namespace ctl
