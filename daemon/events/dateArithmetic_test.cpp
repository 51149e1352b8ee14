/*
 * Pins the time zone to Europe/Berlin for each test, so the local-calendar answers are fixed,
 * including on daylight-saving days. TearDown removes the setting and calls tzset again so later
 * tests see the process default.
 */
#include "daemon/events/dateArithmetic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/Clock.h"

namespace {

class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
  }
  void TearDown() override {
    ::unsetenv("TZ");
    ::tzset();
  }
  static double at(int year, int month, int day, int hour, int minute = 0) {
    return platform::makeLocalTime(year, month, day, hour, minute, 0);
  }
};

TEST_F(ZoneTest, CountsWholeUnitsTruncatedTowardZero) {
  // 2026-12-14 is a Monday.
  struct Case {
    const char* name;
    int (*count)(double, double);
    double from;
    double to;
    int expected;
  } cases[] = {
      {"Monday 10:00 to Wednesday 09:59", GetNumberOfDays, at(2026, 12, 14, 10), at(2026, 12, 16, 9, 59), 1},
      {"Monday 10:00 to Wednesday 10:00", GetNumberOfDays, at(2026, 12, 14, 10), at(2026, 12, 16, 10), 2},
      {"same day later", GetNumberOfDays, at(2026, 12, 14, 10), at(2026, 12, 14, 23), 0},
      {"backwards", GetNumberOfDays, at(2026, 12, 16, 10), at(2026, 12, 14, 10), -2},
      {"backwards part day", GetNumberOfDays, at(2026, 12, 16, 10), at(2026, 12, 14, 11), -1},
      {"across spring change (23 h day)", GetNumberOfDays, at(2026, 3, 28, 10), at(2026, 3, 29, 10), 1},
      {"across autumn change (25 h day)", GetNumberOfDays, at(2026, 10, 24, 10), at(2026, 10, 25, 9, 30), 0},
      {"a week less an hour", GetNumberOfWeeks, at(2026, 12, 14, 10), at(2026, 12, 21, 9), 0},
      {"a week", GetNumberOfWeeks, at(2026, 12, 14, 10), at(2026, 12, 21, 10), 1},
      {"31 January to 28 February", GetNumberOFMonths, at(2026, 1, 31, 10), at(2026, 2, 28, 10), 1},
      {"28 January to 22 April", GetNumberOFMonths, at(2026, 1, 28, 10), at(2026, 4, 22, 10), 2},
      {"over years", GetNumberOFMonths, at(2024, 12, 15, 10), at(2026, 12, 15, 10), 24},
      {"months backwards", GetNumberOFMonths, at(2026, 4, 22, 10), at(2026, 1, 28, 10), -2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.count(c.from, c.to), c.expected) << c.name;
  }
}

TEST_F(ZoneTest, AnswersDayQuestions) {
  // 13 December 2026 is a Sunday, which gives 1, and the 19th is a Saturday, which gives 7.
  EXPECT_EQ(GetDayOfWeek(at(2026, 12, 13, 12)), 1);
  EXPECT_EQ(GetDayOfWeek(at(2026, 12, 19, 23, 59)), 7);
  EXPECT_EQ(GetDateInTheMonth(at(2026, 12, 31, 0)), 31);
  // Day 28 is still in the fourth seven-day block, and day 29 starts the fifth.
  EXPECT_EQ(GetWeekInTheMonth(at(2026, 12, 28, 12)), 4);
  EXPECT_EQ(GetWeekInTheMonth(at(2026, 12, 29, 12)), 5);
  EXPECT_EQ(GetWeekInTheMonth(at(2026, 12, 7, 12)), 1);
  EXPECT_EQ(GetWeekInTheMonth(at(2026, 12, 8, 12)), 2);
}

}  // namespace
