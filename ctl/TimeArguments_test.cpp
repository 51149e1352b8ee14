/*
 * Checks the readers on text they must take whole and on text they must refuse, and that a local
 * day runs from its own midnight to the next even when daylight saving shortens it.
 */
#include "ctl/TimeArguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/daemon/EngineTestClock.h"

namespace {

TEST(TimeArguments, DurationsReadWholeOrNotAtAll) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  };
  // The refused cases cover a missing unit, a sign, a fraction, a space, units out of order or
  // repeated, and a number that overflows.
  const Case cases[] = {
      {"30m", 1800}, {"2h", 7200}, {"1h30m", 5400}, {"90s", 90},  {"1d12h", 129600}, {"1H5M", 3900},
      {"", {}},      {"30", {}},   {"m", {}},       {"-5m", {}},  {"0m", {}},        {"5x", {}},
      {"30m1h", {}}, {"1h1h", {}}, {"1.5h", {}},    {"367d", {}}, {"30 m", {}},      {"99999999999999999999m", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ctl::parseDuration(c.text), c.seconds) << "'" << c.text << "'";
  }
}

TEST(TimeArguments, TimesOfDayAndDates) {
  struct TimeCase {
    const char* text;
    bool isTime;
    int hour = 0;
    int minute = 0;
  };
  const TimeCase times[] = {{"22:15", true, 22, 15}, {"7:05", true, 7, 5}, {"00:00", true, 0, 0},
                            {"24:00", false},        {"12:60", false},     {"12:5", false},
                            {"123:00", false},       {"12:00x", false},    {"noon", false}};
  for (const TimeCase& c : times) {
    auto read = ctl::parseTimeOfDay(c.text);
    // ASSERT ends the test at the first case whose acceptance differs, so hour and minute are
    // compared only for accepted text.
    ASSERT_EQ(read.has_value(), c.isTime) << c.text;
    if (read) {
      EXPECT_EQ(read->hour, c.hour) << c.text;
      EXPECT_EQ(read->minute, c.minute) << c.text;
    }
  }
  EngineTestClock clock;
  // 2024 is a leap year, while 2025-02-29 below rolls into March.
  EXPECT_TRUE(ctl::parseDate("2024-02-29").has_value());
  for (const char* notADay : {"2025-02-29", "2025-13-01", "2025-00-10", "2025-1-10", "2025-01-10x", "tomorrow", ""}) {
    EXPECT_FALSE(ctl::parseDate(notADay).has_value()) << notADay;
  }
}

// A day that daylight saving shortens still runs from its midnight to the next.
TEST(TimeArguments, DaysAreBoundedByTheirMidnights) {
  EngineTestClock clock("Europe/Berlin");
  ctl::CalendarDate change{2025, 3, 30};
  // Clocks move forward on this day in Berlin, so it lasts 23 hours.
  EXPECT_EQ(ctl::startOfNextDay(change) - ctl::startOfDay(change), 23 * 3600);
  EXPECT_EQ(ctl::dateOf(ctl::startOfDay(change)).day, 30);
}

}  // namespace
