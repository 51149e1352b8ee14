/*
 * Tests that InitializeCustomList turns the stored schedules into the current day's events of the
 * custom-schedule list. The fixture writes the schedule and settings plists and refreshes the
 * configuration. eventsOn then sets the test clock, rebuilds the list and renders each event as
 * "start - end #id" in list order, so each expectation checks order as well as content. TearDown
 * clears the shared list so that no case sees another's events.
 */
#include "daemon/engine/customSchedules.h"

#include <gtest/gtest.h>

#include "daemon/events/scheduleInfo.h"
#include "tests/fixtures/ConfigFixture.h"
#include "tests/support/daemon/EngineTestClock.h"
#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

using platform::PlistValue;

// Start and end are seconds after local midnight; the day numbers run from 1 = Sunday to 7 =
// Saturday, as the Monday case below bears out.
PlistValue schedule(int start, int end, std::vector<int> days, bool enabled = true, int profile = 1) {
  return fixtures::scheduleEntry({.name = "Night",
                                  .isEnabled = enabled,
                                  .startTime = start,
                                  .endTime = end,
                                  .profile = profile,
                                  .days = std::move(days)});
}

class CustomScheduleTest : public ::testing::Test {
 protected:
  void TearDown() override { scheduleInfo::CustomScheduleInstance().Clear(); }

  // Both files are written before RefreshAll so the configuration reads them together; passing
  // automatic = false stores automatic mode off.
  void write(const PlistValue& schedules, bool automatic = true) {
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ScheduleFilePath), schedules));
    PlistValue settings = PlistValue::dictionary();
    settings.set("AutomaticEnabled", automatic);
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings));
    configManager::RefreshAll();
  }
  // The list is rebuilt for the moment given, so one fixture can ask about several days in turn.
  std::vector<std::string> eventsOn(double when) {
    clock.set(when);
    InitializeCustomList();
    std::vector<std::string> shown;
    for (const auto& event : scheduleInfo::CustomScheduleInstance().Events()) {
      shown.push_back(EngineTestClock::show(event->getStartDate()) + " - " +
                      EngineTestClock::show(event->getEndDate()) + " #" + std::to_string(event->EventId()));
    }
    return shown;
  }

  ProfileTestHandset handset;
  EngineTestClock clock;
};

TEST_F(CustomScheduleTest, WeeknightScheduleYieldsTodaysEvents) {
  PlistValue schedules = PlistValue::dictionary();
  // An overnight schedule from 22:00 to 07:00 on Monday to Friday.
  schedules.set("1", schedule(22 * 3600, 7 * 3600, {2, 3, 4, 5, 6}));
  write(schedules);
  // 2026-12-14 is a Monday.
  struct Case {
    const char* day;
    int date;
    std::vector<std::string> expected;
  } cases[] = {
      {"Monday", 14, {"2026-12-14 22:00:00 +0100 - 2026-12-15 07:00:00 +0100 #1"}},
      {"Tuesday",
       15,
       {"2026-12-15 22:00:00 +0100 - 2026-12-16 07:00:00 +0100 #1",
        "2026-12-15 00:00:00 +0100 - 2026-12-15 07:00:00 +0100 #1"}},
      {"Saturday", 19, {"2026-12-19 00:00:00 +0100 - 2026-12-19 07:00:00 +0100 #1"}},
      {"Sunday", 20, {}},
  };
  // Monday has only that night's event, because Sunday is not a schedule day and leaves nothing
  // running past midnight. Tuesday also keeps Monday night's remainder from 00:00 to 07:00, listed
  // after that night's event. Saturday has only Friday night's remainder, and Sunday has nothing.
  for (const auto& c : cases) {
    EXPECT_EQ(eventsOn(EngineTestClock::at(2026, 12, c.date, 12)), c.expected) << c.day;
  }
}

TEST_F(CustomScheduleTest, SkipsWhatMustNotRun) {
  PlistValue schedules = PlistValue::dictionary();
  schedules.set("1", schedule(9 * 3600, 17 * 3600, {1}));         // yesterday, not overnight
  schedules.set("2", schedule(9 * 3600, 17 * 3600, {2}, false));  // disabled
  schedules.set("3", schedule(9 * 3600, 17 * 3600, {}));          // never
  schedules.set("4", "not a schedule");
  schedules.set("x", schedule(9 * 3600, 10 * 3600, {2}));  // key not a number: id 0
  write(schedules);
  // At Monday noon only "x" is left: 1 is a Sunday daytime schedule with nothing past midnight, 2
  // is disabled, 3 has no days, and 4 is not a dictionary. The key "x" yields id 0.
  EXPECT_EQ(eventsOn(EngineTestClock::at(2026, 12, 14, 12)),
            std::vector<std::string>{"2026-12-14 09:00:00 +0100 - 2026-12-14 10:00:00 +0100 #0"});
  // With automatic mode off, the list stays empty even though "x" still qualifies.
  write(schedules, false);
  EXPECT_TRUE(eventsOn(EngineTestClock::at(2026, 12, 14, 12)).empty());
}

TEST_F(CustomScheduleTest, DaylightSavingDaysKeepWallClockTimes) {
  PlistValue schedules = PlistValue::dictionary();
  schedules.set("1", schedule(22 * 3600, 7 * 3600, {1, 7}));
  schedules.set("2", schedule(2 * 3600 + 30 * 60, 3 * 3600 + 30 * 60, {1}));
  write(schedules);
  // Clocks go forward at 02:00 on Sunday 2026-03-29.
  EXPECT_EQ(eventsOn(EngineTestClock::at(2026, 3, 29, 12)),
            (std::vector<std::string>{"2026-03-29 22:00:00 +0200 - 2026-03-30 07:00:00 +0200 #1",
                                      "2026-03-29 03:00:00 +0200 - 2026-03-29 03:30:00 +0200 #2",
                                      "2026-03-29 00:00:00 +0100 - 2026-03-29 07:00:00 +0200 #1"}));
}

TEST_F(CustomScheduleTest, ManualEventStandsLastUntilItsEnd) {
  PlistValue schedules = PlistValue::dictionary();
  schedules.set("1", schedule(9 * 3600, 17 * 3600, {2}));
  write(schedules);
  configManager::SetManualMode(true);
  configManager::SetDateUntilWhichManulModeIsApplied(EngineTestClock::at(2026, 12, 14, 13));
  // At 10:00 the list holds the Monday schedule and, last, the manual event from now to 13:00 with
  // id 99999.
  auto events = eventsOn(EngineTestClock::at(2026, 12, 14, 10));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events.back(), "2026-12-14 10:00:00 +0100 - 2026-12-14 13:00:00 +0100 #99999");
  RemoveManulEvent();
  EXPECT_EQ(scheduleInfo::CustomScheduleInstance().Events().size(), 1u);
  // 07:05:09 is 7 * 3600 + 5 * 60 + 9 = 25509 seconds after local midnight.
  EXPECT_EQ(GetTimeElapsedForTheday(EngineTestClock::at(2026, 12, 14, 7, 5, 9)), 7 * 3600 + 5 * 60 + 9);
}

}  // namespace
