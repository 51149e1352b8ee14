/*
 * Table tests of the day-specifier parsers and table queries. Each case names its input and its
 * expected result, and a failure prints that input. ConvertStringWeekArrayToInt writes into the
 * shared weekDaysArray without clearing it, so every case resets the table first. The test that
 * pre-fills an entry resets the table again when it is done.
 */
#include "daemon/calendar/daySpecifier.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Weekday numbers as the functions take them, 1 Sunday to 7 Saturday, one above the table index.
constexpr int Sunday = 1, Monday = 2, Tuesday = 3, Wednesday = 4, Thursday = 5, Friday = 6, Saturday = 7;

TEST(ConvertStringWeekArrayToInt, FillsTheDayTableFromByWeekdaySpecifiers) {
  struct Case {
    std::optional<std::string> specifier;
    WeekDayTable table;  // Sunday first
  };
  // "-1TU" writes -1, which cannot be told from a day outside the rule, and " D=0MO" fails on its
  // leading blank before the prefix.
  const Case cases[] = {
      {"D=0MO,0WE", {-1, 0, -1, 0, -1, -1, -1}},
      {"d=0mo,0We", {-1, 0, -1, 0, -1, -1, -1}},
      {"D=+4TU", {-1, -1, 4, -1, -1, -1, -1}},
      {"D=-1TU", {-1, -1, -1, -1, -1, -1, -1}},
      {"D=0SU,0MO,0TU,0WE,0TH,0FR,0SA", {0, 0, 0, 0, 0, 0, 0}},
      {"D=1FR,2FR", {-1, -1, -1, -1, -1, 2, -1}},
      {"D= 2SA,  -3SU", {-3, -1, -1, -1, -1, -1, 2}},
      {"D=xSA,+SU", {0, -1, -1, -1, -1, -1, 0}},
      {"D=99999999999MO,-99999999999WE", {-1, INT_MAX, -1, INT_MIN, -1, -1, -1}},
      {"D=MO,0WE", {-1, -1, -1, 0, -1, -1, -1}},
      {"D=0XX,0,,0TH,", {-1, -1, -1, -1, 0, -1, -1}},
      {"D=0MO ", {-1, -1, -1, -1, -1, -1, -1}},
      {"D=", {-1, -1, -1, -1, -1, -1, -1}},
      {"D", {-1, -1, -1, -1, -1, -1, -1}},
      {"M=0MO", {-1, -1, -1, -1, -1, -1, -1}},
      {" D=0MO", {-1, -1, -1, -1, -1, -1, -1}},
      {"", {-1, -1, -1, -1, -1, -1, -1}},
      {std::nullopt, {-1, -1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    ResetWeekDaysArray();
    ConvertStringWeekArrayToInt(c.specifier);
    EXPECT_EQ(weekDaysArray, c.table) << c.specifier.value_or("(none)");
  }
}

TEST(ConvertStringWeekArrayToInt, AddsToWhatTheTableHolds) {
  ResetWeekDaysArray();
  // A Sunday entry set beforehand must survive a specifier that does not name Sunday.
  weekDaysArray[0] = 0;
  ConvertStringWeekArrayToInt("D=3MO");
  EXPECT_EQ(weekDaysArray, (WeekDayTable{0, 3, -1, -1, -1, -1, -1}));
  // Resets again because the table is shared with every later test.
  ResetWeekDaysArray();
}

TEST(ConvertMonthSpecifierToInt, ReadsTheLeadingDayNumber) {
  struct Case {
    std::optional<std::string> specifier;
    int day;
  };
  // "M=1,15" and "M=31st" stop at the first non-digit, giving 1 and 31.
  const Case cases[] = {
      {"M=15", 15}, {"m=15", 15},      {"M=1,15", 1}, {"M= +7", 7}, {"M=-3", -3}, {"M=31st", 31},
      {"M=x", 0},   {"M=", 0},         {"M", 0},      {"D=0MO", 0}, {"X=15", 0},  {"M=99999999999", INT_MAX},
      {"", 0},      {std::nullopt, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertMonthSpecifierToInt(c.specifier), c.day) << c.specifier.value_or("(none)");
  }
}

TEST(IsSilentDay, OnlyEntriesOfZeroAreSilentDays) {
  // Tuesday carries an ordinal, not 0, so it is not silent.
  const WeekDayTable table = {0, -1, 4, 0, -1, -1, 0};
  struct Case {
    int weekday;
    bool isSilent;
  };
  const Case cases[] = {{Sunday, true}, {Monday, false}, {Tuesday, false}, {Wednesday, true}, {Saturday, true},
                        {0, false},     {8, false},      {-1, false},      {INT_MAX, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsSilentDay(table, c.weekday), c.isSilent) << c.weekday;
  }
}

TEST(GetNumberOfItemsBetweenRange, CountsMarkedDaysInAHalfOpenRangeThatWraps) {
  // Marked with 0: Sunday, Monday, Wednesday, Saturday. Thursday carries an ordinal.
  const WeekDayTable table = {0, 0, -1, 0, 2, -1, 0};
  struct Case {
    int from;
    int to;
    int items;
  };
  // Wednesday to Tuesday wraps over Wednesday to Monday: Wednesday, Saturday, Sunday and Monday
  // are 0, giving 4, while Thursday's ordinal 2 is not counted.
  const Case cases[] = {
      {Monday, Wednesday, 1}, {Monday, Thursday, 2}, {Sunday, Saturday, 3}, {Monday, Monday, 0},
      {Saturday, Sunday, 1},  {Saturday, Monday, 2}, {Thursday, Monday, 2}, {Wednesday, Tuesday, 4},
      {Thursday, Friday, 0},  {0, Monday, 0},        {Monday, 8, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetNumberOfItemsBetweenRange(table, c.from, c.to), c.items) << c.from << " to " << c.to;
  }
}

}  // namespace
