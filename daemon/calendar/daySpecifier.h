#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The day rule of a repeating calendar event, read from its specifier text:
//   "D=0MO,0WE"  every Monday and Wednesday     "D=+4TU"  the fourth Tuesday of the month
//   "M=15"       the 15th of the month
// Prefixes and day codes are compared without regard to case.

// One entry per weekday, index 0 Sunday to 6 Saturday: -1 the weekday is not in the rule, 0 every
// such weekday, n >= 1 only the n-th such weekday of its month.
using WeekDayTable = std::array<std::int32_t, 7>;

// The one table of the process. The row evaluation resets it before each weekly or monthly rule;
// it is valid from then until the next row.
extern WeekDayTable weekDaysArray;

// Sets all seven entries of weekDaysArray to -1.
void ResetWeekDaysArray();

// Fills weekDaysArray from a "D=" specifier; anything else leaves it as it is. Each item is an
// optional signed ordinal followed by a two-letter day code; items shorter than three characters
// and unknown day codes are skipped, and a later item for a day overwrites an earlier one.
void ConvertStringWeekArrayToInt(const std::optional<std::string>& specifier);

// The day of the month of an "M=" specifier (the first number when several are listed), or 0
// when the specifier is none, too short or of another form.
int ConvertMonthSpecifierToInt(const std::optional<std::string>& specifier);

// Whether the table holds 0 (every such day) for a weekday, 1 = Sunday to 7 = Saturday.
bool IsSilentDay(const WeekDayTable& table, int weekday);

// The weekdays marked 0 in the half-open range from `from` up to, not including, `to`, wrapping
// past Saturday to Sunday; none when the two are equal.
int GetNumberOfItemsBetweenRange(const WeekDayTable& table, int from, int to);
