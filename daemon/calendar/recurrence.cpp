#include "daemon/calendar/recurrence.h"

#include "daemon/calendar/calendar.h"
#include "daemon/calendar/daySpecifier.h"
#include "daemon/events/dateArithmetic.h"
#include "daemon/runtime/ValueDescription.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "platform/PlistValue.h"

namespace {

// Dates further than 400 Gregorian years from 2001 are taken for damage: calendar arithmetic on
// them would leave the range of the system's time functions.
constexpr std::int64_t PlausibleSecondsFrom2001 = 146097LL * 86400;

bool isPlausible(std::int64_t secondsFrom2001) {
  return secondsFrom2001 >= -PlausibleSecondsFrom2001 && secondsFrom2001 <= PlausibleSecondsFrom2001;
}

double timeOf(std::int64_t secondsFrom2001) {
  return static_cast<double>(secondsFrom2001) + platform::SecondsFrom1970To2001;
}

int secondsOfDay(const platform::LocalTime& time) { return time.hour * 3600 + time.minute * 60 + time.second; }

// The instant at which today shows a wall-clock time of day. Built on the calendar rather than
// added to midnight, so that a daylight-saving change earlier today does not shift it by an hour.
double onToday(const platform::LocalTime& today, int seconds, int dayOffset = 0) {
  return platform::makeLocalTime(today.year, today.month, today.day + dayOffset, seconds / 3600, (seconds % 3600) / 60,
                                 seconds % 60);
}

bool isCountBounded(std::int64_t ruleEndSeconds, std::int64_t count) { return ruleEndSeconds == 0 && count != 0; }

// A rule that is not bounded by a count, or whose end is also set: it holds until its end time,
// when it has a count at all.
bool holdsUntilRuleEnd(double now, double ruleEndTime, std::int64_t count) {
  return count == 0 || !(now > ruleEndTime);
}

// Whether the rule has an occurrence beginning on day. Whole days, weeks and months are counted
// from the first start to that occurrence's start, not to now: read before the event's time of
// day (as the rebuild just after midnight reads it), counting to now would come one short and
// put every-other-day and every-other-week occurrences on the wrong days.
bool repeatsOn(const CalendarRow& row, double startTime, const platform::LocalTime& start,
               const platform::LocalTime& day, double now) {
  double ruleEndTime = timeOf(row.recEnd);
  if (row.recEnd != 0 && !(ruleEndTime > now)) {
    Log("rule ended");
    return false;
  }
  double occurrence = onToday(day, secondsOfDay(start));
  auto occurrenceInWholeSeconds = static_cast<std::int64_t>(occurrence - platform::SecondsFrom1970To2001);
  switch (row.frequency) {
    case 1:
      return CheckDailyRecurrence(occurrence, startTime, ruleEndTime, row.start, row.recEnd, row.interval, row.count);
    case 2:
      ResetWeekDaysArray();
      return CheckWeeklyRecurrence(row.specifier, day.weekday, ruleEndTime, occurrence, occurrenceInWholeSeconds,
                                   startTime, row.start, row.interval, start.weekday, row.count, row.recEnd);
    case 3:
      ResetWeekDaysArray();
      return CheckMonthlyRecurrence(row.specifier, day.weekday, ruleEndTime, occurrence, occurrenceInWholeSeconds,
                                    startTime, row.start, row.interval, start.weekday, row.count, row.recEnd,
                                    start.month, day.month, start.year, day.year);
    default:
      Log("frequency not evaluated");
      return false;
  }
}

}  // namespace

namespace {

// Adds one occurrence, placed at the event's times of day: its start dayOffset days from today,
// its end endDayOffset days from today. Gives whether it is in progress.
bool addOccurrence(const CalendarRow& row, const platform::LocalTime& start, const platform::LocalTime& end,
                   const platform::LocalTime& today, double now, int startDayOffset, int endDayOffset) {
  double midnight = onToday(today, 0);
  double todaysStart = onToday(today, secondsOfDay(start), startDayOffset);
  double todaysEnd = onToday(today, secondsOfDay(end), endDayOffset);
  std::string summary = row.summary.value_or("(null)");
  logger::Log("adding event: " + summary + " midnight date:" + DescribeDate(midnight) +
                  ", todaysEventStartDate: " + DescribeDate(todaysStart) +
                  ", todaysEventEndDate:" + DescribeDate(todaysEnd) + " nowDate: " + DescribeDate(now),
              logger::Info);
  // Ids beyond 32 bits keep their low 32 bits, as the event's id field holds.
  calendar::AddToSilentDay(todaysStart, todaysEnd, row.summary.value_or(""), static_cast<std::int32_t>(row.rowid));
  return todaysStart < now && todaysEnd > now;
}

// A repeating event whose occurrences cross midnight: the one that began yesterday evening and
// ends this morning, when the rule held yesterday, and the one that begins this evening and ends
// tomorrow, when the rule holds today. Each is judged by the rule on the day it begins, and
// neither is placed before the event's first start.
bool processOvernightRepeats(const CalendarRow& row, double startTime, const platform::LocalTime& start,
                             const platform::LocalTime& end, const platform::LocalTime& today, double now) {
  bool inProgress = false;
  double lastEvening = onToday(today, secondsOfDay(start), -1);
  if (secondsOfDay(end) < secondsOfDay(today)) {
    Log("last night's occurrence is over");
  } else if (lastEvening >= startTime && repeatsOn(row, startTime, start, platform::localTime(lastEvening), now)) {
    inProgress = addOccurrence(row, start, end, today, now, -1, 0);
  }
  if (repeatsOn(row, startTime, start, today, now)) {
    inProgress = addOccurrence(row, start, end, today, now, 0, 1) || inProgress;
  }
  return inProgress;
}

}  // namespace

bool ProcessRow(const CalendarRow& row, double now, [[maybe_unused]] double nowInSeconds, double endOfToday) {
  if (!isPlausible(row.start) || !isPlausible(row.end)) {
    Log("skipping event with dates out of range " + std::to_string(row.rowid));
    return false;
  }
  double startTime = timeOf(row.start);
  double endTime = timeOf(row.end);
  // The query never returns an event that begins after today; a row given directly is held to
  // the same bound, since the rules below count whole units towards now only.
  if (startTime > endOfToday) {
    return false;
  }
  platform::LocalTime start = platform::localTime(startTime);
  platform::LocalTime end = platform::localTime(endTime);
  platform::LocalTime today = platform::localTime(now);
  // Times of day that end before they start cross midnight.
  bool crossesMidnight = secondsOfDay(start) > secondsOfDay(end);
  bool applies = false;
  if (row.frequency <= 0) {
    applies = !(endTime > endOfToday) && !(endTime < now);
  } else if (crossesMidnight) {
    return processOvernightRepeats(row, startTime, start, end, today, now);
  } else if (secondsOfDay(end) < secondsOfDay(today)) {
    Log("today's occurrence is over");
  } else {
    applies = repeatsOn(row, startTime, start, today, now);
  }
  if (!applies) {
    return false;
  }
  // A one-off event that crosses midnight and ends today began yesterday evening.
  return addOccurrence(row, start, end, today, now, crossesMidnight ? -1 : 0, 0);
}

bool CheckDailyRecurrence(double now, double startTime, double ruleEndTime, std::int64_t startSeconds,
                          std::int64_t ruleEndSeconds, std::int64_t interval, std::int64_t count) {
  if (interval <= 0) {
    return false;
  }
  std::int64_t days = GetNumberOfDays(startTime, now);
  if (isCountBounded(ruleEndSeconds, count)) {
    // The quotient may reach the count: a count of 3 silences the first day and three more.
    return days / interval <= count && days % interval == 0;
  }
  return holdsUntilRuleEnd(now, ruleEndTime, count) && days % interval == 0;
}

bool CheckWeeklyRecurrence(const std::optional<std::string>& specifier, int todaysWeekday, double ruleEndTime,
                           double now, std::int64_t nowInSeconds, double startTime, std::int64_t startSeconds,
                           std::int64_t interval, int startWeekday, std::int64_t count, std::int64_t ruleEndSeconds) {
  if (interval <= 0) {
    return false;
  }
  if (specifier && !specifier->empty()) {
    ConvertStringWeekArrayToInt(specifier);
  } else if (startWeekday >= 1 && startWeekday <= 7) {
    weekDaysArray[startWeekday - 1] = 0;
  }
  std::int64_t perWeek = 0;
  for (std::int32_t entry : weekDaysArray) {
    perWeek += entry == 0 ? 1 : 0;
  }
  if (perWeek == 0 || !IsSilentDay(weekDaysArray, todaysWeekday)) {
    return false;
  }
  std::int64_t weeks = GetNumberOfWeeks(startTime, now);
  if (weeks % interval != 0) {
    return false;
  }
  if (isCountBounded(ruleEndSeconds, count)) {
    // The occurrences of the whole repeat weeks before this one, then those of this week before today.
    std::int64_t before =
        perWeek * (weeks / interval) + GetNumberOfItemsBetweenRange(weekDaysArray, startWeekday, todaysWeekday);
    return before < count;
  }
  return holdsUntilRuleEnd(now, ruleEndTime, count);
}

bool CheckMonthlyRecurrence(const std::optional<std::string>& specifier, int todaysWeekday, double ruleEndTime,
                            double now, std::int64_t nowInSeconds, double startTime, std::int64_t startSeconds,
                            std::int64_t interval, int startWeekday, std::int64_t count, std::int64_t ruleEndSeconds,
                            int startMonth, int todaysMonth, int startYear, int todaysYear) {
  if (interval <= 0) {
    return false;
  }
  int dayOfMonth =
      specifier && !specifier->empty() ? ConvertMonthSpecifierToInt(specifier) : GetDateInTheMonth(startTime);
  std::int64_t months = GetNumberOFMonths(startTime, now);
  int todaysDate = GetDateInTheMonth(now);
  if (months % interval != 0) {
    return false;
  }
  std::int64_t repeats = months / interval;
  bool countBounded = isCountBounded(ruleEndSeconds, count);
  if (todaysDate == dayOfMonth) {
    return countBounded ? repeats < count : holdsUntilRuleEnd(now, ruleEndTime, count);
  }
  // The by-weekday form: today's weekday must be marked with today's ordinal within the month.
  ConvertStringWeekArrayToInt(specifier);
  if (todaysWeekday < 1 || todaysWeekday > 7 || weekDaysArray[todaysWeekday - 1] != GetWeekInTheMonth(now)) {
    return false;
  }
  if (countBounded && repeats < count) {
    return true;
  }
  // A count-bounded rule that used up its count ends here: its end time is the 2001 reference date.
  return holdsUntilRuleEnd(now, ruleEndTime, count);
}
