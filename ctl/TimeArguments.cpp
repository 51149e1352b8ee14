/*
 * Reads the durations, times of day and dates typed at the command line; each reader steps one
 * cursor through the text with readNumber and refuses any text it does not consume to the end.
 * parseDate checks its result by a round trip through startOfDay and dateOf, which map local days
 * to and from Unix seconds.
 */
#include "ctl/TimeArguments.h"

#include <cctype>
#include <charconv>

#include "platform/Clock.h"

namespace ctl {

namespace {

// A run of decimal digits at text[at], advancing at past it; none when there is none or it does
// not fit.
std::optional<long long> readNumber(const std::string& text, std::size_t& at) {
  std::size_t start = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    ++at;
  }
  long long number = 0;
  auto [stop, error] = std::from_chars(text.data() + start, text.data() + at, number);
  // An empty run, a value past long long such as twenty nines, or a partial parse gives none; at
  // has moved past the digits either way.
  if (at == start || error != std::errc() || stop != text.data() + at) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::optional<double> parseDuration(const std::string& text) {
  struct Unit {
    char letter;
    double seconds;
  };
  static constexpr Unit units[] = {{'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}};
  std::size_t at = 0;
  std::size_t nextUnit = 0;
  double total = 0;
  while (at < text.size()) {
    auto number = readNumber(text, at);
    if (!number || at >= text.size()) {
      return std::nullopt;
    }
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++])));
    // nextUnit only moves forward, so units must come largest first and once each: in "30m1h" the
    // search for h starts after m and fails.
    while (nextUnit < std::size(units) && units[nextUnit].letter != letter) {
      ++nextUnit;
    }
    if (nextUnit == std::size(units)) {
      return std::nullopt;
    }
    // "1h30m" adds 1 × 3600 and then 30 × 60, giving 5400.
    total += static_cast<double>(*number) * units[nextUnit++].seconds;
    // Checked after each term, so "367d" (31,708,800 s against 31,622,400) fails at once.
    if (total > LongestDuration) {
      return std::nullopt;
    }
  }
  if (total <= 0) {
    return std::nullopt;
  }
  return total;
}

std::optional<TimeOfDay> parseTimeOfDay(const std::string& text) {
  std::size_t at = 0;
  auto hour = readNumber(text, at);
  if (!hour || at > 2 || at >= text.size() || text[at] != ':') {
    return std::nullopt;
  }
  std::size_t minuteStart = ++at;
  auto minute = readNumber(text, at);
  // The minutes must be exactly two digits and reach the end of the text, so "12:5" and "12:00x"
  // fail here.
  if (!minute || at != text.size() || at - minuteStart != 2 || *hour > 23 || *minute > 59) {
    return std::nullopt;
  }
  return TimeOfDay{static_cast<int>(*hour), static_cast<int>(*minute)};
}

std::optional<CalendarDate> parseDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  std::size_t at = 0;
  auto year = readNumber(text, at);
  std::size_t monthAt = 5;
  auto month = at == 4 ? readNumber(text, monthAt) : std::nullopt;
  std::size_t dayAt = 8;
  auto day = monthAt == 7 ? readNumber(text, dayAt) : std::nullopt;
  if (!year || !month || !day || dayAt != 10 || *year < 1971 || *year > 2999) {
    return std::nullopt;
  }
  CalendarDate date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
  // The calendar rolls a day that does not exist (02-30) into the next month: such a date is
  // not the one that was asked for.
  CalendarDate rolled = dateOf(startOfDay(date));
  // No other check limits the month, so "2025-13-01" and "2025-00-10" are also refused only by
  // this comparison.
  if (rolled.year != date.year || rolled.month != date.month || rolled.day != date.day) {
    return std::nullopt;
  }
  return date;
}

CalendarDate dateOf(double unixSeconds) {
  platform::LocalTime local = platform::localTime(unixSeconds);
  return {local.year, local.month, local.day};
}

double startOfDay(const CalendarDate& date) {
  return platform::makeLocalTime(date.year, date.month, date.day, 0, 0, 0);
}

double startOfNextDay(const CalendarDate& date) {
  // Day + 1 relies on the same rolling: January 31 asks for January 32, which becomes February 1.
  return platform::makeLocalTime(date.year, date.month, date.day + 1, 0, 0, 0);
}

}  // namespace ctl
