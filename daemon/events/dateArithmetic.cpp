/*
 * Answers calendar questions by converting to and from the local calendar with platform::localTime
 * and makeLocalTime. AddDays and AddMonths keep the wall-clock time and the fraction of a second.
 * Counts of days, weeks and months come from wholeUnits, which estimates from a nominal unit
 * length and then steps with those same add functions, so a count and an addition always agree.
 */
#include "daemon/events/dateArithmetic.h"

#include <cmath>
#include <functional>
#include <string>

#include "daemon/runtime/logger.h"
#include "platform/Clock.h"

namespace {

int daysInMonth(int year, int month) {
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian leap rule: 2024 is a leap year, 2100 is not, and 2000 is. The month runs from 1 to
  // 12.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : lengths[month - 1];
}

// Keeps the fraction of a second of the original date.
double withFraction(double original, double whole) { return whole + (original - std::floor(original)); }

// The largest n such that advancing `from` by n units does not pass `to`, truncated toward zero.
int wholeUnits(double from, double to, const std::function<double(double, int)>& advance, double approximateUnit) {
  if (to < from) {
    // A reversed span is counted forwards and negated, so the result truncates toward zero.
    return -wholeUnits(to, from, advance, approximateUnit);
  }
  // Start near the answer, then correct by single steps: units differ from their nominal
  // length only by hours.
  int count = static_cast<int>((to - from) / approximateUnit);
  // One unit is taken off the estimate so it starts at or below the answer. For example, 28
  // January to 22 April is 84 days, and 84 / 31 = 2, less one gives 1. The second loop then
  // reaches 28 February and 28 March, stops before 28 April, and returns 2.
  count = count > 1 ? count - 1 : 0;
  while (count > 0 && advance(from, count) > to) {
    --count;
  }
  while (advance(from, count + 1) <= to) {
    ++count;
  }
  return count;
}

}  // namespace

double AddDays(double date, int days) {
  platform::LocalTime local = platform::localTime(date);
  return withFraction(
      date, platform::makeLocalTime(local.year, local.month, local.day + days, local.hour, local.minute, local.second));
}

double AddMonths(double date, int months) {
  platform::LocalTime local = platform::localTime(date);
  // Months are counted from year 0 so that the carry into the year is a plain division. For
  // example, December 2026 + 1 gives 24324, which is year 2027, month 1.
  int monthIndex = local.year * 12 + (local.month - 1) + months;
  int year = monthIndex / 12;
  int month = monthIndex % 12 + 1;
  // Clamped to the target month's length, so 31 January + 1 month gives 28 February in 2026.
  int day = std::min(local.day, daysInMonth(year, month));
  return withFraction(date, platform::makeLocalTime(year, month, day, local.hour, local.minute, local.second));
}

int GetDayOfWeek(double date) {
  int weekday = platform::localTime(date).weekday;
  Log("day of week " + std::to_string(weekday));
  return weekday;
}

int GetDateInTheMonth(double date) {
  int day = platform::localTime(date).day;
  Log("date in the month " + std::to_string(day));
  return day;
}

int GetWeekInTheMonth(double date) {
  // Day 28 gives 27 / 7 + 1 = 4, and day 29 gives 5.
  int week = (platform::localTime(date).day - 1) / 7 + 1;
  Log("week in the month " + std::to_string(week));
  return week;
}

int GetNumberOfDays(double from, double to) {
  int days = wholeUnits(from, to, AddDays, 86400.0);
  Log("number of days " + std::to_string(days));
  return days;
}

int GetNumberOfWeeks(double from, double to) {
  int weeks = wholeUnits(
      from, to, [](double date, int count) { return AddDays(date, count * 7); }, 7 * 86400.0);
  Log("number of weeks " + std::to_string(weeks));
  return weeks;
}

int GetNumberOFMonths(double from, double to) {
  int months = wholeUnits(from, to, AddMonths, 31 * 86400.0);
  Log("number of months " + std::to_string(months));
  return months;
}
