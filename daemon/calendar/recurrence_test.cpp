/*
 * Builds calendar rows from local wall-clock times, runs each through ProcessRow as the query's
 * row loop would, and compares what lands in the calendar list with expected strings. A Case is
 * turned into a CalendarRow with dates counted from 2001. It is evaluated against its reading time
 * and the last second of that local day, and every added event is rendered as start, end, id and
 * calendar mark. The calendar list is one shared instance, so evaluate clears it before and after
 * each case. Each test holds an EngineTestClock for its whole body, and builds and shows its times
 * through it.
 */
#include "daemon/calendar/recurrence.h"

#include <gtest/gtest.h>

#include <cmath>

#include "daemon/events/scheduleInfo.h"
#include "platform/PlistValue.h"
#include "tests/support/daemon/EngineTestClock.h"

namespace {

// Frequency codes as the row stores them; Yearly is outside the kinds CalendarRow lists, and the
// tests expect it never to apply.
constexpr std::int64_t Once = 0;
constexpr std::int64_t Daily = 1;
constexpr std::int64_t Weekly = 2;
constexpr std::int64_t Monthly = 3;
constexpr std::int64_t Yearly = 4;

// Minute and second default to 0, so at(2026, 12, 14, 9) is 09:00:00 that day.
double at(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  return EngineTestClock::at(year, month, day, hour, minute, second);
}

// Rows keep whole seconds counted from 2001, so a time counted from 1970 is shifted by the fixed
// offset and rounded to the nearest second.
std::int64_t fromReferenceDate(double unixSeconds) {
  return std::llround(unixSeconds - platform::SecondsFrom1970To2001);
}

struct Case {
  const char* name;
  double start;
  double end;
  std::int64_t frequency;
  std::int64_t interval;
  std::int64_t count;
  // Left at 0 in the row rather than converted: converting a 1970 zero would give a large negative
  // value, not the row's "none" marker.
  double ruleEnd;  // 0: the rule has no end
  std::optional<std::string> specifier;
  // Seconds since 1970; evaluate also derives the from-2001 reading and the end of this local day
  // from it.
  double now;
  // Where today's occurrence is placed; empty when the event does not apply.
  std::string placedStart;
  std::string placedEnd;
};

// Evaluates one case as the query's row loop does and describes what it added.
std::string evaluate(const Case& c) {
  // The list is shared by every case, so anything left from an earlier case is cleared before this
  // one adds to it.
  scheduleInfo& list = scheduleInfo::CalendarInstance();
  list.Clear();
  CalendarRow row;
  // expected() looks for "id 42", so these cases require the added event to carry the row's rowid
  // as its id.
  row.rowid = 42;
  row.start = fromReferenceDate(c.start);
  row.end = fromReferenceDate(c.end);
  row.summary = "Meeting";
  row.frequency = c.frequency;
  row.interval = c.interval;
  row.count = c.count;
  row.recEnd = c.ruleEnd == 0 ? 0 : fromReferenceDate(c.ruleEnd);
  row.specifier = c.specifier;
  platform::LocalTime today = platform::localTime(c.now);
  // End of today is built from calendar fields at 23:59:59, so on a daylight-saving change day it
  // is still that day's last local second.
  double endOfToday = platform::makeLocalTime(today.year, today.month, today.day, 23, 59, 59);
  (void)ProcessRow(row, c.now, c.now - platform::SecondsFrom1970To2001, endOfToday);
  std::string added;
  // Events are rendered in list order and joined with ";". Where two nights are placed, the
  // expected string fixes their order as well as their times.
  for (const auto& event : list.Events()) {
    added += EngineTestClock::show(event->getStartDate()) + " to " + EngineTestClock::show(event->getEndDate()) +
             " id " + std::to_string(event->EventId()) + (event->IsCalendarEventType() ? " calendar" : "") + ";";
  }
  // Cleared again so the next case, or the next test, starts from an empty list.
  list.Clear();
  return added;
}

std::string expected(const Case& c) {
  // An empty placedStart means nothing should be added and gives ""; otherwise exactly one
  // calendar event with id 42 is expected.
  return c.placedStart.empty() ? "" : c.placedStart + " to " + c.placedEnd + " id 42 calendar;";
}

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // EXPECT_EQ goes on after a failure, so every case in the list runs; the message names the
    // case and its reading time.
    EXPECT_EQ(evaluate(c), expected(c)) << c.name << ", read at " << EngineTestClock::show(c.now);
  }
}

// 2026-12-07 and 2026-12-14 are Mondays; Berlin is at +0100 in December.
TEST(ProcessRow, OneOffEventsApplyWhenTheyEndTodayAfterNow) {
  EngineTestClock clock;
  expectCases({
      {"today, in progress", at(2026, 12, 14, 9), at(2026, 12, 14, 10), Once, 0, 0, 0, std::nullopt,
       at(2026, 12, 14, 9, 30), "2026-12-14 09:00:00 +0100", "2026-12-14 10:00:00 +0100"},
      {"today, later", at(2026, 12, 14, 15), at(2026, 12, 14, 16), Once, 0, 0, 0, std::nullopt, at(2026, 12, 14, 9, 30),
       "2026-12-14 15:00:00 +0100", "2026-12-14 16:00:00 +0100"},
      {"all day, ends tomorrow", at(2026, 12, 14, 0), at(2026, 12, 15, 0), Once, 0, 0, 0, std::nullopt,
       at(2026, 12, 14, 12), "", ""},
      {"from last night to 01:00 runs until 01:00", at(2026, 12, 13, 23), at(2026, 12, 14, 1), Once, 0, 0, 0,
       std::nullopt, at(2026, 12, 14, 0, 30), "2026-12-13 23:00:00 +0100", "2026-12-14 01:00:00 +0100"},
      {"ended before now", at(2026, 12, 14, 8), at(2026, 12, 14, 9), Once, 0, 0, 0, std::nullopt,
       at(2026, 12, 14, 9, 30), "", ""},
      {"ends exactly now", at(2026, 12, 14, 9), at(2026, 12, 14, 10), Once, 0, 0, 0, std::nullopt, at(2026, 12, 14, 10),
       "2026-12-14 09:00:00 +0100", "2026-12-14 10:00:00 +0100"},
      {"starts tomorrow", at(2026, 12, 15, 9), at(2026, 12, 15, 10), Once, 0, 0, 0, std::nullopt, at(2026, 12, 14, 9),
       "", ""},
  });
}

// Repeating events from 23:00 to 01:00, first on Monday 7 December: an occurrence is judged by
// the rule on the day it begins, and both last night's and tonight's are placed.
TEST(ProcessRow, OvernightRepeatsAreJudgedOnTheDayTheyBegin) {
  EngineTestClock clock;
  // Every overnight case shares one first occurrence: Monday 7 December from 23:00 to 01:00 on the
  // 8th.
  const double first = at(2026, 12, 7, 23);
  const double firstEnd = at(2026, 12, 8, 1);
  // Builds the expected text of one night from its evening date to its morning date; a case
  // placing two nights joins two of these.
  auto night = [](const char* evening, const char* morning) {
    return std::string(evening) + " 23:00:00 +0100 to " + morning + " 01:00:00 +0100 id 42 calendar;";
  };
  struct Overnight {
    const char* name;
    std::int64_t frequency;
    std::int64_t count;
    std::optional<std::string> specifier;
    double now;
    std::string placed;
  } cases[] = {
      {"daily, after midnight: last night's and tonight's", Daily, 0, std::nullopt, at(2026, 12, 14, 0, 30),
       night("2026-12-13", "2026-12-14") + night("2026-12-14", "2026-12-15")},
      {"daily, in the day: tonight's", Daily, 0, std::nullopt, at(2026, 12, 14, 9), night("2026-12-14", "2026-12-15")},
      {"Mondays, early Tuesday: Monday night's", Weekly, 0, std::nullopt, at(2026, 12, 15, 0, 30),
       night("2026-12-14", "2026-12-15")},
      {"Mondays, early Monday: tonight's only, Sunday night has none", Weekly, 0, std::nullopt, at(2026, 12, 14, 0, 30),
       night("2026-12-14", "2026-12-15")},
      {"Mondays, Tuesday evening: none", Weekly, 0, std::nullopt, at(2026, 12, 15, 22), ""},
      {"on the 7th, early on the 8th: the night of the 7th", Monthly, 0, "M=7", at(2027, 1, 8, 0, 30),
       night("2027-01-07", "2027-01-08")},
      {"the first day, early morning: nothing from before the first start", Daily, 0, std::nullopt,
       at(2026, 12, 7, 0, 30), night("2026-12-07", "2026-12-08")},
      {"count 1 gives two nights; early on the third day: the second night's end", Daily, 1, std::nullopt,
       at(2026, 12, 9, 0, 30), night("2026-12-08", "2026-12-09")},
  };
  for (const Overnight& c : cases) {
    // Interval 1 and no rule end for every overnight case. The placed fields stay empty because
    // the result is checked against c.placed directly.
    Case row{c.name, first, firstEnd, c.frequency, 1, c.count, 0, c.specifier, c.now, "", ""};
    EXPECT_EQ(evaluate(row), c.placed) << c.name;
  }
}

// The daemon rebuilds its calendar list just after midnight, hours before the day's occurrences:
// days and weeks are counted to the occurrence, so the early reading finds the same days as a
// later one would.
TEST(ProcessRow, ReadJustAfterMidnightFindsTheSameDays) {
  EngineTestClock clock;
  // Each case below reads at 00:00:05, five seconds into the day, when the occurrence itself is
  // still hours away at 10:00.
  const double monday = at(2026, 12, 7, 10);
  const double mondayEnd = at(2026, 12, 7, 11);
  expectCases({
      {"every second day, on the third day", monday, mondayEnd, Daily, 2, 0, 0, std::nullopt, at(2026, 12, 9, 0, 0, 5),
       "2026-12-09 10:00:00 +0100", "2026-12-09 11:00:00 +0100"},
      {"every second day, on the second day", monday, mondayEnd, Daily, 2, 0, 0, std::nullopt, at(2026, 12, 8, 0, 0, 5),
       "", ""},
      {"every second Monday, a fortnight on", monday, mondayEnd, Weekly, 2, 0, 0, std::nullopt,
       at(2026, 12, 21, 0, 0, 5), "2026-12-21 10:00:00 +0100", "2026-12-21 11:00:00 +0100"},
      {"every second Monday, a week on", monday, mondayEnd, Weekly, 2, 0, 0, std::nullopt, at(2026, 12, 14, 0, 0, 5),
       "", ""},
      {"two Mondays, the third", monday, mondayEnd, Weekly, 1, 2, 0, std::nullopt, at(2026, 12, 21, 0, 0, 5), "", ""},
  });
}

TEST(ProcessRow, DailyRulesCountDaysFromTheFirstStart) {
  EngineTestClock clock;
  const double start = at(2026, 12, 7, 10);
  const double end = at(2026, 12, 7, 11);
  const char* ten = "10:00:00 +0100";
  // Pads single-digit days with a zero: placed(7, ten) gives "2026-12-07 10:00:00 +0100".
  auto placed = [](int day, const char* time) {
    return std::string("2026-12-") + (day < 10 ? "0" : "") + std::to_string(day) + " " + time;
  };
  // These cases show a daily count of 3 placing the 7th through the 10th but not the 11th. The
  // rule end of Wednesday noon still admits Wednesday's 10:00 occurrence, and it wins over a
  // larger count.
  expectCases({
      {"every second day, Wednesday 11:00: two days", start, end, Daily, 2, 0, 0, std::nullopt, at(2026, 12, 9, 11),
       placed(9, ten), placed(9, "11:00:00 +0100")},
      {"every second day, Wednesday 08:00: still two days", start, end, Daily, 2, 0, 0, std::nullopt,
       at(2026, 12, 9, 8), placed(9, ten), placed(9, "11:00:00 +0100")},
      {"every second day, Thursday", start, end, Daily, 2, 0, 0, std::nullopt, at(2026, 12, 10, 10, 30), "", ""},
      {"count 3, first day", start, end, Daily, 1, 3, 0, std::nullopt, at(2026, 12, 7, 10, 30), placed(7, ten),
       placed(7, "11:00:00 +0100")},
      {"count 3, fourth day", start, end, Daily, 1, 3, 0, std::nullopt, at(2026, 12, 10, 10, 30), placed(10, ten),
       placed(10, "11:00:00 +0100")},
      {"count 3, fifth day", start, end, Daily, 1, 3, 0, std::nullopt, at(2026, 12, 11, 10, 30), "", ""},
      {"until Wednesday noon, Wednesday", start, end, Daily, 1, 0, at(2026, 12, 9, 12), std::nullopt,
       at(2026, 12, 9, 10, 30), placed(9, ten), placed(9, "11:00:00 +0100")},
      {"until Wednesday noon, Thursday", start, end, Daily, 1, 0, at(2026, 12, 9, 12), std::nullopt,
       at(2026, 12, 10, 10, 30), "", ""},
      {"count and end, past the end", start, end, Daily, 1, 9, at(2026, 12, 9, 12), std::nullopt,
       at(2026, 12, 10, 10, 30), "", ""},
      {"interval 0", start, end, Daily, 0, 0, 0, std::nullopt, at(2026, 12, 9, 10, 30), "", ""},
      {"negative interval", start, end, Daily, -2, 3, 0, std::nullopt, at(2026, 12, 9, 10, 30), "", ""},
  });
}

TEST(ProcessRow, RepeatingEventEndedAtTenReadAtTen) {
  EngineTestClock clock;
  const double start = at(2026, 12, 7, 9);
  const double end = at(2026, 12, 7, 10);
  // An occurrence ending exactly at the reading time is still placed; one second later it is gone.
  expectCases({
      {"read at 10:00", start, end, Daily, 1, 0, 0, std::nullopt, at(2026, 12, 14, 10), "2026-12-14 09:00:00 +0100",
       "2026-12-14 10:00:00 +0100"},
      {"read at 10:00:01", start, end, Daily, 1, 0, 0, std::nullopt, at(2026, 12, 14, 10, 0, 1), "", ""},
      {"read at 10:30", start, end, Daily, 1, 0, 0, std::nullopt, at(2026, 12, 14, 10, 30), "", ""},
  });
}

TEST(ProcessRow, WeeklyRulesCountMarkedDays) {
  EngineTestClock clock;
  const double monday = at(2026, 12, 7, 10);
  const double mondayEnd = at(2026, 12, 7, 11);
  // Empty, so a case with noon as both placed values expects nothing added.
  const std::string noon;
  // Weekly counts go by marked days: with Monday and Wednesday marked and count 3, the first
  // Monday, first Wednesday and second Monday are placed, and the second Wednesday is not.
  // Lower-case specifiers read the same as upper-case ones. With interval 2, 14 December, a week
  // on, is skipped and the 21st is placed.
  expectCases({
      {"no specifier, a week later", monday, mondayEnd, Weekly, 1, 0, 0, std::nullopt, at(2026, 12, 14, 10, 30),
       "2026-12-14 10:00:00 +0100", "2026-12-14 11:00:00 +0100"},
      {"no specifier, Tuesday", monday, mondayEnd, Weekly, 1, 0, 0, std::nullopt, at(2026, 12, 15, 10, 30), noon, noon},
      {"empty specifier reads as none", monday, mondayEnd, Weekly, 1, 0, 0, "", at(2026, 12, 14, 10, 30),
       "2026-12-14 10:00:00 +0100", "2026-12-14 11:00:00 +0100"},
      {"Mon+Wed count 3, first Monday", monday, mondayEnd, Weekly, 1, 3, 0, "D=0MO,0WE", at(2026, 12, 7, 10, 30),
       "2026-12-07 10:00:00 +0100", "2026-12-07 11:00:00 +0100"},
      {"Mon+Wed count 3, first Wednesday", monday, mondayEnd, Weekly, 1, 3, 0, "D=0MO,0WE", at(2026, 12, 9, 10, 30),
       "2026-12-09 10:00:00 +0100", "2026-12-09 11:00:00 +0100"},
      {"Mon+Wed count 3, second Monday", monday, mondayEnd, Weekly, 1, 3, 0, "d=0mo,0we", at(2026, 12, 14, 10, 30),
       "2026-12-14 10:00:00 +0100", "2026-12-14 11:00:00 +0100"},
      {"Mon+Wed count 3, second Wednesday", monday, mondayEnd, Weekly, 1, 3, 0, "D=0MO,0WE", at(2026, 12, 16, 10, 30),
       noon, noon},
      {"Mon+Wed, Tuesday", monday, mondayEnd, Weekly, 1, 0, 0, "D=0MO,0WE", at(2026, 12, 15, 10, 30), noon, noon},
      {"every second week, odd week", monday, mondayEnd, Weekly, 2, 0, 0, "D=0MO", at(2026, 12, 14, 10, 30), noon,
       noon},
      {"every second week, even week", monday, mondayEnd, Weekly, 2, 0, 0, "D=0MO", at(2026, 12, 21, 10, 30),
       "2026-12-21 10:00:00 +0100", "2026-12-21 11:00:00 +0100"},
      {"only ordinals mark no day", monday, mondayEnd, Weekly, 1, 0, 0, "D=1MO", at(2026, 12, 14, 10, 30), noon, noon},
      {"interval 0", monday, mondayEnd, Weekly, 0, 0, 0, std::nullopt, at(2026, 12, 14, 10, 30), noon, noon},
  });
}

TEST(ProcessRow, MonthlyRulesByDayAndByWeekdayOrdinal) {
  EngineTestClock clock;
  // 2026-01-27 is the fourth Tuesday of January; 2026-04-28 that of April, 2026-07-28 that of July.
  // 2025-01-28 is the fourth Tuesday of January; 2025-04-22 that of April, two whole months later.
  const double fourthTuesday = at(2026, 1, 27, 10);
  const double fourthTuesdayEnd = at(2026, 1, 27, 11);
  // Both monthly forms are covered. "M=" names a day of the month; "D=+4TU" names the fourth
  // Tuesday, checked only in months reached by whole intervals. Count 2 with the by-weekday form
  // places January and April but not July.
  expectCases({
      {"M=15 on the 15th", at(2026, 1, 15, 10), at(2026, 1, 15, 11), Monthly, 1, 0, 0, "M=15", at(2026, 12, 15, 9),
       "2026-12-15 10:00:00 +0100", "2026-12-15 11:00:00 +0100"},
      {"M=15 on the 14th", at(2026, 1, 15, 10), at(2026, 1, 15, 11), Monthly, 1, 0, 0, "M=15", at(2026, 12, 14, 9), "",
       ""},
      {"no specifier: the start's day", at(2026, 1, 15, 10), at(2026, 1, 15, 11), Monthly, 1, 0, 0, std::nullopt,
       at(2026, 12, 15, 9), "2026-12-15 10:00:00 +0100", "2026-12-15 11:00:00 +0100"},
      {"M=15 count 2, second month", at(2026, 1, 15, 10), at(2026, 1, 15, 11), Monthly, 1, 2, 0, "M=15",
       at(2026, 2, 15, 10, 30), "2026-02-15 10:00:00 +0100", "2026-02-15 11:00:00 +0100"},
      {"M=15 count 2, third month", at(2026, 1, 15, 10), at(2026, 1, 15, 11), Monthly, 1, 2, 0, "M=15",
       at(2026, 3, 15, 10, 30), "", ""},
      {"+4TU every 3 months, three months on", fourthTuesday, fourthTuesdayEnd, Monthly, 3, 0, 0, "D=+4TU",
       at(2026, 4, 28, 10, 30), "2026-04-28 10:00:00 +0200", "2026-04-28 11:00:00 +0200"},
      {"+4TU every 3 months, from the 28th to the 22nd", at(2025, 1, 28, 10), at(2025, 1, 28, 11), Monthly, 3, 0, 0,
       "D=+4TU", at(2025, 4, 22, 10, 30), "", ""},
      {"+4TU count 2, second occurrence", fourthTuesday, fourthTuesdayEnd, Monthly, 3, 2, 0, "D=+4TU",
       at(2026, 4, 28, 10, 30), "2026-04-28 10:00:00 +0200", "2026-04-28 11:00:00 +0200"},
      {"+4TU count 2, third occurrence", fourthTuesday, fourthTuesdayEnd, Monthly, 3, 2, 0, "D=+4TU",
       at(2026, 7, 28, 10, 30), "", ""},
      {"+4TU a Tuesday of another ordinal", fourthTuesday, fourthTuesdayEnd, Monthly, 3, 0, 0, "D=+4TU",
       at(2026, 4, 21, 10, 30), "", ""},
      {"-1TU stores -1: never", fourthTuesday, fourthTuesdayEnd, Monthly, 3, 0, 0, "D=-1TU", at(2026, 4, 28, 10, 30),
       "", ""},
      {"interval 0", at(2026, 1, 15, 10), at(2026, 1, 15, 11), Monthly, 0, 0, 0, "M=15", at(2026, 12, 15, 9), "", ""},
  });
}

TEST(ProcessRow, OtherFrequenciesAndUnreadableSpecifiersNeverApply) {
  EngineTestClock clock;
  const double start = at(2025, 12, 14, 10);
  const double end = at(2025, 12, 14, 11);
  // An unknown frequency, a specifier in neither form, unknown day codes and a prefix with no
  // value all place nothing.
  expectCases({
      {"yearly", start, end, Yearly, 1, 0, 0, std::nullopt, at(2026, 12, 14, 10, 30), "", ""},
      {"frequency 9", start, end, 9, 1, 0, 0, std::nullopt, at(2026, 12, 14, 10, 30), "", ""},
      {"weekly, neither form", at(2026, 12, 7, 10), at(2026, 12, 7, 11), Weekly, 1, 0, 0, "X=0MO",
       at(2026, 12, 14, 10, 30), "", ""},
      {"weekly, day codes unknown", at(2026, 12, 7, 10), at(2026, 12, 7, 11), Weekly, 1, 0, 0, "D=0XX,MO,0",
       at(2026, 12, 14, 10, 30), "", ""},
      {"monthly, neither form", start, end, Monthly, 1, 0, 0, "W=14", at(2026, 12, 14, 10, 30), "", ""},
      {"monthly, bare prefix", start, end, Monthly, 1, 0, 0, "M=", at(2026, 12, 14, 10, 30), "", ""},
  });
}

TEST(ProcessRow, OccurrencesKeepTheirWallClockTimeAcrossDaylightSaving) {
  EngineTestClock clock;
  // Berlin moves to summer time at 02:00 on 2026-03-29 and back at 03:00 on 2026-10-25.
  expectCases({
      {"daily, on the spring change day", at(2026, 1, 5, 10), at(2026, 1, 5, 11), Daily, 1, 0, 0, std::nullopt,
       at(2026, 3, 29, 9), "2026-03-29 10:00:00 +0200", "2026-03-29 11:00:00 +0200"},
      {"daily, on the autumn change day", at(2026, 1, 5, 10), at(2026, 1, 5, 11), Daily, 1, 0, 0, std::nullopt,
       at(2026, 10, 25, 9), "2026-10-25 10:00:00 +0100", "2026-10-25 11:00:00 +0100"},
      {"daily, a start inside the spring gap", at(2026, 1, 5, 2, 30), at(2026, 1, 5, 4), Daily, 1, 0, 0, std::nullopt,
       at(2026, 3, 29, 1), "2026-03-29 03:00:00 +0200", "2026-03-29 04:00:00 +0200"},
  });
}

TEST(ProcessRow, DamagedRowsAreSkipped) {
  EngineTestClock clock;
  // One reading time serves every damaged row, so the end of today is computed once here.
  const double now = at(2026, 12, 14, 10, 30);
  platform::LocalTime today = platform::localTime(now);
  double endOfToday = platform::makeLocalTime(today.year, today.month, today.day, 23, 59, 59);
  // The extremes of the row's integer type, used for dates, interval, count and specifier ordinals
  // that no calendar can hold.
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  const std::int64_t tiny = std::numeric_limits<std::int64_t>::min();
  struct Damaged {
    const char* name;
    CalendarRow row;
  };
  // Designated initializers leave every other field at the row's defaults: 0 and no text. "start
  // before any calendar" is a one-off whose end lies a minute after now, so only its start can
  // keep it out of the list.
  const Damaged rows[] = {
      {"every value missing", {}},
      {"a daily rule with every other value missing", {.frequency = Daily}},
      {"start beyond any calendar", {.start = huge, .end = huge, .frequency = Daily, .interval = 1}},
      {"start before any calendar", {.start = tiny, .end = fromReferenceDate(now) + 60}},
      {"end beyond any calendar", {.start = fromReferenceDate(now), .end = huge}},
      {"huge count and interval",
       {.start = fromReferenceDate(at(2026, 12, 7, 10)),
        .end = fromReferenceDate(at(2026, 12, 7, 11)),
        .frequency = Weekly,
        .interval = huge,
        .count = tiny,
        .specifier = "D=99999999999MO,-99999999999WE"}},
  };
  for (const Damaged& damaged : rows) {
    // Cleared before each row, so an empty list after ProcessRow is owed to this row alone.
    scheduleInfo::CalendarInstance().Clear();
    (void)ProcessRow(damaged.row, now, now - platform::SecondsFrom1970To2001, endOfToday);
    EXPECT_TRUE(scheduleInfo::CalendarInstance().Events().empty()) << damaged.name;
  }
  // Leaves the shared calendar list empty for whatever runs next.
  scheduleInfo::CalendarInstance().Clear();
}

}  // namespace
