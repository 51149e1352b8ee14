#pragma once

// Calendar questions about points in time (seconds since 1970), answered on the Gregorian
// calendar in the system's time zone.

// 1 = Sunday to 7 = Saturday.
int GetDayOfWeek(double date);
// 1 to 31.
int GetDateInTheMonth(double date);
// The ordinal of the date's weekday within its month: 1 for days 1 to 7, ..., 5 for 29 to 31.
int GetWeekInTheMonth(double date);

// Whole units from `from` to `to`, truncated toward zero (negative when `to` is earlier).
// A unit advances the local calendar and keeps the wall-clock time of `from`: a day may last 23
// or 25 hours, and a month keeps the day of the month, clamped to the end of a shorter month.
int GetNumberOfDays(double from, double to);
int GetNumberOfWeeks(double from, double to);
int GetNumberOFMonths(double from, double to);

// `date` advanced by whole days or months on the local calendar, as the counts above advance.
double AddDays(double date, int days);
double AddMonths(double date, int months);
