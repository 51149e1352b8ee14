/*
 * Tests the day timeline against files written under the test handset root: settings, schedules,
 * the daemon's state and a calendar database. Each test writes the files first, then asks
 * dayTimeline or decideAt for a date and a present, and compares the stretches reduced to hours
 * and minutes with profile and schedule ids. The cases cover overnight schedules, a weekly
 * calendar event outranking a schedule, manual mode from the present on, the app switched off, a
 * clock change inside the day, and that deciding leaves every file unchanged.
 */
#include "ctl/DayTimeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Paths.h"
#include "tests/fixtures/CalendarFixture.h"
#include "tests/fixtures/ConfigFixture.h"
#include "tests/support/daemon/EngineTestClock.h"
#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

using platform::PlistValue;

// What a stretch shows, in local wall-clock seconds of the day for reading.
struct Shown {
  std::string from;
  std::string to;
  int profile;
  int schedule;

  // The defaulted comparison lets EXPECT_EQ compare whole vectors, and the operator<< below prints
  // a failing case readably.
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << shown.from << "-" << shown.to << " profile " << shown.profile << " schedule " << shown.schedule;
}

// Keeps the five characters from index 11 of the clock's text, which the cases compare as hours
// and minutes; a stretch ending at the next midnight shows as "00:00".
std::string clock(double when) { return EngineTestClock::show(when).substr(11, 5); }

// Drops source and name, so the cases compare only times and the two ids.
std::vector<Shown> shown(const std::vector<ctl::Stretch>& stretches) {
  std::vector<Shown> result;
  for (const ctl::Stretch& stretch : stretches) {
    result.push_back({clock(stretch.start), clock(stretch.end), stretch.decision.applicable.profileId,
                      stretch.decision.applicable.scheduleId});
  }
  return result;
}

class DayTimeline : public ::testing::Test {
 protected:
  // Every test starts with the app and automatic mode on; a test that adds keys sets them on the
  // same dictionary and writes it again, since the file is written whole.
  void SetUp() override {
    settings.set(AppEnabledKey, true);
    settings.set(AutomaticEnabledKey, true);
    writeSettings();
  }
  // Puts back the log mask that WritesNothing sets to 0.
  void TearDown() override { logger::setLevelMask(logger::LogLevel); }

  void writeSettings() {
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings));
  }
  void writeSchedules(const std::vector<fixtures::ScheduleSpec>& schedules) {
    ASSERT_TRUE(
        platform::writePlistAtomically(platform::handsetPath(ScheduleFilePath), fixtures::scheduleList(schedules)));
  }
  // Every file under the root with its content.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(platform::handsetRoot())) {
      if (entry.is_regular_file()) {
        // A file that cannot be read is given a fixed text, so it still takes part in the
        // comparison.
        contents[entry.path().string()] = platform::readFile(entry.path().string()).value_or("(unreadable)");
      }
    }
    return contents;
  }

  EngineTestClock zone{"Europe/Berlin"};
  ProfileTestHandset handset;
  PlistValue settings = PlistValue::dictionary();
};

// The weeknight schedule starts on Monday to Friday and runs into the next morning: the part
// after midnight belongs to the day it started on.
TEST_F(DayTimeline, OvernightScheduleBelongsToItsStartDay) {
  // Days 2 to 6 are Monday to Friday, as the cases' weekday notes show: Sunday has no stretch of
  // the schedule, and Saturday keeps only Friday night's part up to 07:00.
  writeSchedules({{.name = "Weeknight", .startTime = 22 * 3600, .endTime = 7 * 3600, .days = {2, 3, 4, 5, 6}}});
  struct Case {
    ctl::CalendarDate date;
    std::vector<Shown> stretches;
  };
  const Case cases[] = {
      {{2025, 1, 5}, {{"00:00", "00:00", 0, 0}}},                                                      // Sunday
      {{2025, 1, 6}, {{"00:00", "22:00", 0, 0}, {"22:00", "00:00", 1, 1}}},                            // Monday
      {{2025, 1, 7}, {{"00:00", "07:00", 1, 1}, {"07:00", "22:00", 0, 0}, {"22:00", "00:00", 1, 1}}},  // Tuesday
      {{2025, 1, 11}, {{"00:00", "07:00", 1, 1}, {"07:00", "00:00", 0, 0}}},                           // Saturday
  };
  // The present lies before every case, so it cuts none of the days.
  double present = EngineTestClock::at(2025, 1, 1, 12);
  for (const Case& c : cases) {
    EXPECT_EQ(shown(ctl::dayTimeline(c.date, present)), c.stretches)
        << c.date.year << "-" << c.date.month << "-" << c.date.day;
  }
}

// A calendar event outranks the schedule it falls in; a weekly event recurs on its weekday only.
TEST_F(DayTimeline, CalendarEventsOutrankSchedulesAndRecurWeekly) {
  // Calendar sync on with profile 3 for calendar events, the profile the Monday case expects
  // during the event.
  settings.set(CalSyncEnabledKey, true);
  settings.set(CalendarProfileKey, 3);
  writeSettings();
  writeSchedules({{.name = "Morning", .startTime = 9 * 3600, .endTime = 12 * 3600, .profile = 2, .days = {2, 3}}});
  platform::makeDirectories(platform::parentDirectory(platform::handsetPath(CalendarDatabasePath)));
  fixtures::CalendarFixture database(platform::handsetPath(CalendarDatabasePath));
  std::int64_t store = database.addStore("Default");
  std::int64_t ticked = database.addCalendar(store, "Work");
  // Mondays 10:00 to 11:00 from 2024-12-30 on.
  std::int64_t standUp = database.addEvent({.calendarId = ticked,
                                            .summary = "Stand-up",
                                            .start = EngineTestClock::at(2024, 12, 30, 10),
                                            .end = EngineTestClock::at(2024, 12, 30, 11)});
  // Weekly from the Monday it starts on, so 2025-01-06 has the event and 2025-01-07 has only the
  // schedule.
  database.addRecurrence({.eventId = standUp, .frequency = handset::RecurrenceWeekly});
  PlistValue calendars = PlistValue::dictionary();
  calendars.set(std::to_string(ticked), PlistValue::dictionary());
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(CalendarsFilePath), calendars));

  double present = EngineTestClock::at(2025, 1, 1, 12);
  auto monday = ctl::dayTimeline({2025, 1, 6}, present);
  // The event splits the Morning schedule in three: 09:00 to 10:00 and 11:00 to 12:00 keep profile
  // 2, and the hour between takes profile 3 with CalenderScheduleId.
  EXPECT_EQ(shown(monday), (std::vector<Shown>{{"00:00", "09:00", 0, 0},
                                               {"09:00", "10:00", 2, 1},
                                               {"10:00", "11:00", 3, CalenderScheduleId},
                                               {"11:00", "12:00", 2, 1},
                                               {"12:00", "00:00", 0, 0}}));
  ASSERT_EQ(monday.size(), 5u);
  EXPECT_EQ(monday[2].decision.applicable.name, "Stand-up");
  EXPECT_EQ(monday[2].decision.applicable.source, ProfileSource::CalendarEvent);
  EXPECT_EQ(shown(ctl::dayTimeline({2025, 1, 7}, present)),
            (std::vector<Shown>{{"00:00", "09:00", 0, 0}, {"09:00", "12:00", 2, 1}, {"12:00", "00:00", 0, 0}}));
}

// Manual mode counts from the present to its end and outranks the schedule; before the present
// the schedules show what held.
TEST_F(DayTimeline, ManualModeRunsFromThePresentToItsEnd) {
  settings.set(ManualModeProfileKey, 4);
  writeSettings();
  writeSchedules({{.name = "Work", .startTime = 9 * 3600, .endTime = 17 * 3600, .profile = 2, .days = {2}}});
  PlistValue state = PlistValue::dictionary();
  state.set(IsManualKey, true);
  state.set(DateUntilManualModeIsApplicableKey, platform::PlistDate::fromUnix(EngineTestClock::at(2025, 1, 6, 13)));
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(DaemonSettingsFilePath), state));

  // Manual mode ends at 13:00 and the present is 10:30, so the present becomes a cut: the schedule
  // holds before it, manual mode's profile 4 after it until 13:00, then the schedule again to
  // 17:00.
  double present = EngineTestClock::at(2025, 1, 6, 10, 30);
  EXPECT_EQ(shown(ctl::dayTimeline({2025, 1, 6}, present)), (std::vector<Shown>{{"00:00", "09:00", 0, 0},
                                                                                {"09:00", "10:30", 2, 1},
                                                                                {"10:30", "13:00", 4, ManualEventId},
                                                                                {"13:00", "17:00", 2, 1},
                                                                                {"17:00", "00:00", 0, 0}}));
  // Looking back from a later day, manual mode held nothing.
  EXPECT_EQ(shown(ctl::dayTimeline({2025, 1, 6}, EngineTestClock::at(2025, 1, 8, 9))),
            (std::vector<Shown>{{"00:00", "09:00", 0, 0}, {"09:00", "17:00", 2, 1}, {"17:00", "00:00", 0, 0}}));
}

TEST_F(DayTimeline, SwitchedOffAppKeepsTheOwnersSettingsAllDay) {
  settings.set(AppEnabledKey, false);
  writeSettings();
  // The schedule would cover nearly all day, yet with the app off every gap gives the same
  // decision and they join into one stretch.
  writeSchedules({{.name = "Always", .startTime = 0, .endTime = 23 * 3600, .days = fixtures::everyDay()}});
  auto stretches = ctl::dayTimeline({2025, 1, 6}, EngineTestClock::at(2025, 1, 6, 12));
  ASSERT_EQ(stretches.size(), 1u);
  EXPECT_FALSE(stretches[0].decision.isAppEnabled);
  EXPECT_EQ(stretches[0].decision.applicable.profileId, DefaultProfileId);
}

// On the day the clocks go forward the night schedule that started on Saturday still ends at
// seven by the clock, which is six hours after midnight.
TEST_F(DayTimeline, DaylightSavingDayEndsTheScheduleAtItsWallClockTime) {
  writeSchedules({{.name = "Weekend night", .startTime = 22 * 3600, .endTime = 7 * 3600, .days = {7}}});
  // The present is before this day, so no cut falls inside it.
  auto stretches = ctl::dayTimeline({2025, 3, 30}, EngineTestClock::at(2025, 3, 1, 12));
  EXPECT_EQ(shown(stretches), (std::vector<Shown>{{"00:00", "07:00", 1, 1}, {"07:00", "00:00", 0, 0}}));
  ASSERT_EQ(stretches.size(), 2u);
  // The length is checked in seconds of real time, 21600, not only in the clock text.
  EXPECT_EQ(stretches[0].end - stretches[0].start, 6 * 3600);
}

// Deciding a whole day, manual mode included, writes nothing: no state, no log, no snapshot.
TEST_F(DayTimeline, WritesNothing) {
  logger::setLevelMask(0);
  writeSchedules({{.name = "Weeknight", .startTime = 22 * 3600, .endTime = 7 * 3600, .days = {2, 3, 4, 5, 6}}});
  PlistValue state = PlistValue::dictionary();
  state.set(IsManualKey, true);
  // Ended: the daemon's decision would switch manual mode off and store that.
  state.set(DateUntilManualModeIsApplicableKey, platform::PlistDate::fromUnix(EngineTestClock::at(2025, 1, 6, 9)));
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(DaemonSettingsFilePath), state));
  // Every file and its content before deciding; the same map is expected after both a day and a
  // single moment are decided.
  auto before = files();
  (void)ctl::dayTimeline({2025, 1, 7}, EngineTestClock::at(2025, 1, 7, 12));
  (void)ctl::decideAt(EngineTestClock::at(2025, 1, 7, 12), EngineTestClock::at(2025, 1, 7, 12));
  EXPECT_EQ(files(), before);
}

}  // namespace
