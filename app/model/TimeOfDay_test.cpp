/*
 * Checks the time-of-day helpers with TZ pinned in SetUp, so results do not depend on the
 * machine's zone, using instants built in March 2026 through platform::makeLocalTime. TearDown
 * clears the fake clock and the zone.
 */
#include "app/model/TimeOfDay.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace {

class TimeOfDayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
  }
  void TearDown() override {
    platform::setFakeNow(std::nullopt);
    ::unsetenv("TZ");
    ::tzset();
  }
  static double at(int day, int hour, int minute, int second = 0) {
    return platform::makeLocalTime(2026, 3, day, hour, minute, second);
  }
};

TEST_F(TimeOfDayTest, ManualEndTimeTexts) {
  // Thursday 5 March 2026, 10:00.
  double now = at(5, 10, 0);
  struct Case {
    double end;
    const char* text;
  };
  // Half a second ago still reads as today because the difference is cut toward zero, while a
  // whole second ago is already past.
  const Case cases[] = {
      {now, "Today at  10:00 AM"},
      {now - 0.5, "Today at  09:59 AM"},
      {now - 1, "Occurs in past"},
      {at(5, 23, 59), "Today at  11:59 PM"},
      {at(6, 0, 0), "Tomorrow at  12:00 AM"},
      {at(6, 23, 59), "Tomorrow at  11:59 PM"},
      {at(7, 0, 5), "Sat Mar  7 12:05 AM"},
      {at(15, 13, 30), "Sun Mar 15 01:30 PM"},
  };
  for (const Case& example : cases) {
    // Adding the end as local text makes a failing case show which instant it was.
    EXPECT_EQ(ManualEndTimeString(example.end, now), example.text) << platform::formatLocalTime(example.end);
  }
}

TEST_F(TimeOfDayTest, TimeOfDayCountsFromLocalMidnight) {
  EXPECT_EQ(GetTimeElapsedForTheday(at(5, 23, 55)), 23 * 3600 + 55 * 60);
  EXPECT_EQ(GetTimeElapsedForTheday(at(5, 0, 0, 1)), 1);
  // With now fixed at 14:05:30, 22:00 resolves to the same day.
  platform::setFakeNow(at(5, 14, 5, 30));
  EXPECT_EQ(GetDateFromInteger(22 * 3600), at(5, 22, 0));
  EXPECT_EQ(FormatCalendarDate(at(5, 12, 7), "%I:%M %p %%"), "12:07 PM %");
}

}  // namespace
