/*
 * Checks the picker's wheels under UTC, so local-time cases do not depend on the machine's zone:
 * which minute intervals are accepted, how each wheel wraps from one fixed start, the texts shown,
 * and dates no calendar holds.
 */
#include "platform/ui/DatePicker.h"

#include <cmath>
#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace {

using Field = ui::DatePicker::Field;

class DatePickerTest : public ::testing::Test {
 protected:
  // tzset makes the new TZ take effect before any local time is computed.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};

TEST_F(DatePickerTest, MinuteIntervalMustDivideAnHour) {
  struct Case {
    int asked;
    int expected;
  } cases[] = {{5, 5}, {30, 30}, {1, 1}, {7, 1}, {0, 1}, {-5, 1}, {60, 1}, {15, 15}};
  for (const Case& c : cases) {
    ui::DatePicker picker;
    picker.setMinuteInterval(c.asked);
    EXPECT_EQ(picker.minuteInterval(), c.expected) << c.asked;
  }
}

TEST_F(DatePickerTest, WheelsWrapWithoutMovingTheirNeighbours) {
  // With interval 5 the start shows minute 50, and each expected date has zero seconds.
  double start = platform::makeLocalTime(2024, 6, 18, 23, 52, 31);
  struct Case {
    Field field;
    int entries;
    double expected;
  } cases[] = {
      {Field::Minute, 1, platform::makeLocalTime(2024, 6, 18, 23, 55, 0)},
      {Field::Minute, 2, platform::makeLocalTime(2024, 6, 18, 23, 0, 0)},
      {Field::Minute, -1, platform::makeLocalTime(2024, 6, 18, 23, 45, 0)},
      {Field::Hour, 1, platform::makeLocalTime(2024, 6, 18, 0, 50, 0)},
      {Field::Hour, -25, platform::makeLocalTime(2024, 6, 18, 22, 50, 0)},
      {Field::Meridiem, 1, platform::makeLocalTime(2024, 6, 18, 11, 50, 0)},
      {Field::Day, 13, platform::makeLocalTime(2024, 7, 1, 23, 50, 0)},
      {Field::Day, -18, platform::makeLocalTime(2024, 5, 31, 23, 50, 0)},
  };
  for (const Case& c : cases) {
    ui::DatePicker picker;
    picker.setMinuteInterval(5);
    picker.setDate(start);
    int told = 0;
    picker.onValueChanged = [&](ui::DatePicker&) { ++told; };
    picker.step(c.field, c.entries);
    // Minute by 2 reaches 60 and wraps to 0 in hour 23; day by -18 gives day 0, which is the 31st
    // of May.
    EXPECT_EQ(picker.date(), c.expected) << static_cast<int>(c.field) << " by " << c.entries;
    // Each turn tells the handler once.
    EXPECT_EQ(told, 1);
  }
}

TEST_F(DatePickerTest, ShowsTheWheelsAndSurvivesDatesOutsideAnyCalendar) {
  ui::DatePicker picker;
  picker.setMinuteInterval(5);
  picker.setDate(platform::makeLocalTime(2024, 6, 18, 0, 7, 0));
  EXPECT_EQ(picker.fieldTexts(), (std::vector<std::string>{"Tue Jun 18", "12", "05", "AM"}));
  picker.setDatePickerMode(ui::DatePickerMode::Time);
  EXPECT_EQ(picker.fields(), (std::vector<Field>{Field::Hour, Field::Minute, Field::Meridiem}));
  EXPECT_EQ(picker.fieldTexts(), (std::vector<std::string>{"12", "05", "AM"}));

  // Not a number, infinity and 1e300 all show and turn as 1970, so the turned date is finite.
  for (double odd : {static_cast<double>(NAN), static_cast<double>(INFINITY), 1e300}) {
    picker.setDate(odd);
    // In time mode there are three texts, with no day.
    EXPECT_EQ(picker.fieldTexts().size(), 3u);
    picker.step(Field::Hour, 1);
    EXPECT_TRUE(std::isfinite(picker.date()));
  }
}

}  // namespace
