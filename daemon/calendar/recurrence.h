#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Whether a calendar event silences the phone today, decided one row of the calendar query at a
// time. Times ("time" below) are seconds since 1970; the row keeps the database's own values.

// One row of the calendar query. Dates are whole seconds since 2001-01-01 00:00:00 UTC; a value
// that is NULL or missing reads as 0, a text as none.
struct CalendarRow {
  std::int64_t rowid = 0;
  std::int64_t start = 0;  // "start_date": the first start
  std::int64_t end = 0;    // "end_date": the end of that first occurrence
  std::optional<std::string> summary;
  std::int64_t frequency = 0;  // 0 none, 1 daily, 2 weekly, 3 monthly; others never apply
  std::int64_t interval = 0;   // every n days, weeks or months; 0 or less never applies
  std::int64_t count = 0;      // number of occurrences; 0 = not bounded by a count
  std::int64_t recEnd = 0;     // "Recend_date": the end of the rule; 0 = none
  std::optional<std::string> specifier;
};

// Evaluates one row and, when the event applies today, adds it to the calendar list at today's
// date and the first occurrence's wall-clock times of day. nowInSeconds is now counted from 2001.
// Gives whether the added event is in progress at this moment.
bool ProcessRow(const CalendarRow& row, double now, double nowInSeconds, double endOfToday);

// The rules. Each is "silent today?" for a rule whose first occurrence started at startTime.
// A rule is bounded by a count when its end (ruleEndSeconds, counted from 2001) is 0 and its
// count is not.
bool CheckDailyRecurrence(double now, double startTime, double ruleEndTime, std::int64_t startSeconds,
                          std::int64_t ruleEndSeconds, std::int64_t interval, std::int64_t count);
// Fills weekDaysArray, which the caller has reset.
bool CheckWeeklyRecurrence(const std::optional<std::string>& specifier, int todaysWeekday, double ruleEndTime,
                           double now, std::int64_t nowInSeconds, double startTime, std::int64_t startSeconds,
                           std::int64_t interval, int startWeekday, std::int64_t count, std::int64_t ruleEndSeconds);
// Fills weekDaysArray for the by-weekday form, which the caller has reset.
bool CheckMonthlyRecurrence(const std::optional<std::string>& specifier, int todaysWeekday, double ruleEndTime,
                            double now, std::int64_t nowInSeconds, double startTime, std::int64_t startSeconds,
                            std::int64_t interval, int startWeekday, std::int64_t count, std::int64_t ruleEndSeconds,
                            int startMonth, int todaysMonth, int startYear, int todaysYear);
