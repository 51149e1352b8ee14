/*
 * Exercises the calendar reader against a fake handset. Each test adds events to the handset's
 * calendar database and drives calendar::Refresh through the fixture's refresh helper. It then
 * checks the rebuilt event list, the info and error log lines, and how many attribute reads and
 * queries that run made. The counters are compared as differences around a single Refresh, so
 * earlier runs in the same test never leak into a check. Time moves only through the platform's
 * fake clock, so each test decides when files look changed. The last test runs the scheduler's
 * decision over a fixed schedule to see the calendar profile take over while an event runs.
 */
#include "daemon/calendar/calendar.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "daemon/engine/customSchedules.h"
#include "daemon/engine/scheduler.h"
#include "daemon/runtime/ValueDescription.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteLockHolder.h"
#include "shared/Ids.h"
#include "tests/fixtures/ConfigFixture.h"
#include "tests/support/daemon/CalendarTestHandset.h"

namespace {

using Names = std::vector<std::string>;

class CalendarTest : public ::testing::Test {
 protected:
  // Enables the info, warning and error levels, since the checks below look for info and error
  // lines in the handset's log files.
  void SetUp() override { logger::setLevelMask(logger::Info | logger::Warning | logger::Error); }

  // Runs the reader once and tells what it did.
  struct Run {
    std::uint64_t attributeReads;
    std::uint64_t queries;
  };
  // Copies the counters before the run so that subtracting them from the values after it counts
  // only this run's attribute reads and queries.
  Run refresh() {
    CalendarReaderActivity before = calendar::Activity();
    calendar::Refresh();
    const CalendarReaderActivity& after = calendar::Activity();
    return {after.fileAttributeReads - before.fileAttributeReads, after.queries - before.queries};
  }
  static bool infoLogged(const std::string& message) {
    return CalendarTestHandset::hasLogged(InfoLogFileFormat, message);
  }
  static bool errorLogged(const std::string& message) {
    return CalendarTestHandset::hasLogged(ErrorLogFileFormat, message);
  }

  // Fake handset the tests write events, settings and files into; its ticked and unticked members
  // are calendar ids used for the events and the calendars file.
  CalendarTestHandset handset;
};

TEST_F(CalendarTest, RebuildsAtTheFirstRunAndThenOnlyWhenAFileChanged) {
  handset.add({.summary = "Standup"});
  Run first = refresh();
  EXPECT_EQ(first.queries, 1u);
  EXPECT_TRUE(infoLogged("update calendar requird cause initliazing it first time"));
  EXPECT_EQ(CalendarTestHandset::eventNames(), Names{"Standup"});

  handset.add({.summary = "Review"});
  // Advancing the clock without touching a file must not rebuild, even though Review is already in
  // the database.
  platform::advanceFakeNow(60);
  Run unchanged = refresh();
  // An unchanged run reads the attributes of both files it watches, the database and the calendars
  // file, and queries nothing.
  EXPECT_EQ(unchanged.attributeReads, 2u);
  EXPECT_EQ(unchanged.queries, 0u);
  EXPECT_EQ(CalendarTestHandset::eventNames(), Names{"Standup"});

  // changeLater gives the file a later modification time, which is what makes the reader rebuild.
  ASSERT_TRUE(handset.changeLater(CalendarDatabasePath));
  EXPECT_EQ(refresh().queries, 1u);
  EXPECT_TRUE(infoLogged("update calendar requird due to change in calendar db"));
  EXPECT_EQ(CalendarTestHandset::eventNames(), (Names{"Review", "Standup"}));

  // After the calendars file is rewritten to list only the unticked calendar, the rebuild finds
  // none of the events.
  handset.writeCalendars({std::to_string(handset.unticked)});
  ASSERT_TRUE(handset.changeLater(CalendarsFilePath));
  EXPECT_EQ(refresh().queries, 1u);
  EXPECT_TRUE(infoLogged("update calendar requird due to change in calendar setting"));
  EXPECT_TRUE(CalendarTestHandset::eventNames().empty());
  platform::advanceFakeNow(60);
  EXPECT_EQ(refresh().queries, 0u);
}

TEST_F(CalendarTest, LogsTheCheckAndTheQuery) {
  handset.add({.summary = "Standup"});
  (void)refresh();
  platform::advanceFakeNow(60);
  (void)refresh();
  // The check line shows the stored last-update time next to the database's modification time,
  // both rendered by DescribeDate.
  std::string lastUpdate = DescribeDate(CalendarTestHandset::at(10, 29, 59));
  std::string databaseTime = DescribeDate(CalendarTestHandset::at(9, 30));
  EXPECT_TRUE(infoLogged(" checking calendar last update time dateUntilChangesWereDone:" + lastUpdate +
                         ", CurrentCalendarDBLastModDate:" + databaseTime));
  // 2026-12-14 10:30 in Berlin is 09:30 UTC; the end of the day 22:59:59 UTC.
  double now = CalendarTestHandset::at(10, 30) - platform::SecondsFrom1970To2001;
  // The reader logs seconds counted from 2001, so both expected values subtract the 1970-to-2001
  // offset from the test clock.
  double endOfToday = CalendarTestHandset::at(23, 59, 59) - platform::SecondsFrom1970To2001;
  char line[128];
  std::snprintf(line, sizeof line, "now time %f, todayAtEODInt %f", now, endOfToday);
  EXPECT_TRUE(infoLogged(line));
  // The fixed literal pins the six-decimal format of the logged numbers, not just their agreement
  // with the computed ones.
  EXPECT_EQ(std::string(line), "now time 818933400.000000, todayAtEODInt 818981999.000000");
  auto messages = CalendarTestHandset::logged(InfoLogFileFormat);
  // rfind with position 0 matches only at the start, so this finds the first line that begins with
  // the query prefix.
  auto query = std::find_if(messages.begin(), messages.end(), [](const std::string& m) {
    return m.rfind("completed query calendar db select ", 0) == 0;
  });
  ASSERT_NE(query, messages.end());
  // The logged query must filter on the ticked calendar's id.
  EXPECT_NE(query->find("(Event.calendar_id = " + std::to_string(handset.ticked) + ")"), std::string::npos);
  EXPECT_TRUE(
      infoLogged("adding event: Standup midnight date:2026-12-14 00:00:00 +0100, todaysEventStartDate: "
                 "2026-12-14 10:00:00 +0100, todaysEventEndDate:2026-12-14 11:00:00 +0100 nowDate: "
                 "2026-12-14 10:30:00 +0100"));
}

TEST_F(CalendarTest, ACalendarProfileChangeRestampsWithoutAQuery) {
  handset.add({.summary = "Standup"});
  handset.add({.summary = "Review", .start = CalendarTestHandset::at(14), .end = CalendarTestHandset::at(15)});
  (void)refresh();
  // A profile change alone must restamp the existing events without querying the database again.
  handset.set("CalendarProfile", 5);
  EXPECT_EQ(refresh().queries, 0u);
  const auto& events = scheduleInfo::CalendarInstance().Events();
  ASSERT_EQ(events.size(), 2u);
  for (const auto& event : events) {
    EXPECT_EQ(event->ProfileId(), 5) << event->Name();
    EXPECT_TRUE(event->IsCalendarEventType());
  }
  // Sorted latest start first.
  EXPECT_EQ(events.front()->Name(), "Review");
}

TEST_F(CalendarTest, CalendarUseOffEmptiesTheListAndOnRebuildsAfresh) {
  handset.add({.summary = "Standup"});
  (void)refresh();
  handset.set("CalSyncEnabled", false);
  // With sync off the reader reads no attributes and makes no query, yet it still empties the
  // list.
  Run off = refresh();
  EXPECT_EQ(off.attributeReads, 0u);
  EXPECT_EQ(off.queries, 0u);
  EXPECT_TRUE(CalendarTestHandset::eventNames().empty());

  logger::initLogger("D");
  handset.set("CalSyncEnabled", true);
  // Turning sync back on is handled as a first run: one query, and the initialising line is logged
  // again.
  EXPECT_EQ(refresh().queries, 1u);
  EXPECT_TRUE(infoLogged("update calendar requird cause initliazing it first time"));
  EXPECT_EQ(CalendarTestHandset::eventNames(), Names{"Standup"});
}

TEST_F(CalendarTest, UnreadableDatabaseAttributesStillLetTheCalendarsFileDecide) {
  handset.add({.summary = "Standup"});
  (void)refresh();
  // Deleting the database makes reading its attributes fail; the run logs the error, makes no
  // query and keeps the old list.
  ASSERT_EQ(::unlink(platform::handsetPath(CalendarDatabasePath).c_str()), 0);
  EXPECT_EQ(refresh().queries, 0u);
  EXPECT_TRUE(errorLogged("error getting attributes of sqlite db"));
  EXPECT_EQ(CalendarTestHandset::eventNames(), Names{"Standup"});

  // A change of the calendars file still asks for a rebuild, which cannot open the database and
  // leaves the list empty.
  ASSERT_TRUE(handset.changeLater(CalendarsFilePath));
  EXPECT_EQ(refresh().queries, 0u) << "nothing to query without a database";
  EXPECT_TRUE(infoLogged("update calendar requird due to change in calendar setting"));
  EXPECT_TRUE(errorLogged("Could not open db."));
  EXPECT_TRUE(CalendarTestHandset::eventNames().empty());
}

// Ticked and the daily rule are the only rows to pass; the rest are in an unticked calendar, not
// busy, already over, on the following day (an hour of 34), or under a rule whose end has passed.
TEST_F(CalendarTest, OnlyBusyEventsOfTickedCalendarsAreRead) {
  handset.add({.summary = "Ticked"});
  handset.add({.summary = "Unticked", .calendarId = handset.unticked});
  handset.add({.summary = "Free", .availability = handset::AvailabilityFree});
  handset.add({.summary = "Tentative", .availability = handset::AvailabilityTentative});
  handset.add({.summary = "Ended", .start = CalendarTestHandset::at(8), .end = CalendarTestHandset::at(9)});
  handset.add({.summary = "Tomorrow", .start = CalendarTestHandset::at(34), .end = CalendarTestHandset::at(35)});
  std::int64_t daily = handset.add({.summary = "Daily since last week",
                                    .start = EngineTestClock::at(2026, 12, 7, 10),
                                    .end = EngineTestClock::at(2026, 12, 7, 11)});
  handset.database->addRecurrence({.eventId = daily, .frequency = handset::RecurrenceDaily});
  std::int64_t over = handset.add({.summary = "Rule ended",
                                   .start = EngineTestClock::at(2026, 12, 7, 10),
                                   .end = EngineTestClock::at(2026, 12, 7, 11)});
  handset.database->addRecurrence(
      {.eventId = over, .frequency = handset::RecurrenceDaily, .end = EngineTestClock::at(2026, 12, 10, 0)});
  (void)refresh();
  EXPECT_EQ(CalendarTestHandset::eventNames(), (Names{"Daily since last week", "Ticked"}));
}

TEST_F(CalendarTest, ALockedDatabaseGivesUpAndIsReadAgainOnceReleased) {
  handset.add({.summary = "Standup"});
  platform::LockHolder holder(platform::handsetPath(CalendarDatabasePath));
  ASSERT_TRUE(holder.waitUntilLocked());
  // The query against the locked database is counted but yields no events.
  EXPECT_EQ(refresh().queries, 1u);
  EXPECT_TRUE(CalendarTestHandset::eventNames().empty());
  holder.release();
  // The holder changed nothing: the file's time alone would not call for another query.
  platform::advanceFakeNow(60);
  EXPECT_EQ(refresh().queries, 1u);
  EXPECT_EQ(CalendarTestHandset::eventNames(), Names{"Standup"});
  platform::advanceFakeNow(60);
  EXPECT_EQ(refresh().queries, 0u);
}

// The decision puts a running calendar event before a running schedule of another profile.
TEST_F(CalendarTest, TheDecisionAppliesTheCalendarProfileWhileTheEventRuns) {
  platform::PlistValue profiles = *platform::readPlistDictionary(platform::handsetPath(ProfilesFilePath));
  platform::PlistValue loud = fixtures::profileEntry("Loud", {{"CallEnabled", true}});
  profiles.set("2", loud);
  profiles.set(std::to_string(CalendarTestHandset::CalendarProfileId), loud);
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ProfilesFilePath), profiles));
  platform::PlistValue schedules = platform::PlistValue::dictionary();
  schedules.set("7", fixtures::scheduleEntry(
                         {.startTime = 9 * 3600, .endTime = 12 * 3600, .profile = 2, .days = fixtures::everyDay()}));
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ScheduleFilePath), schedules));

  // One event per case, checked against schedule 7, which runs 9:00 to 12:00 every day with
  // profile 2.
  struct Case {
    const char* name;
    bool isTicked;
    std::int64_t availability;
    int scheduleAtTen;  // "CurrentSchedule" at 10:00:02
    int profileAtTen;
  };
  const Case cases[] = {
      {"busy event of a ticked calendar", true, handset::AvailabilityBusy, CalenderScheduleId,
       CalendarTestHandset::CalendarProfileId},
      {"event of an unticked calendar", false, handset::AvailabilityBusy, 7, 2},
      {"event marked free", true, handset::AvailabilityFree, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty Event table so that only its own event can decide.
    handset.database->exec("delete from Event");
    handset.add({.summary = c.name,
                 .calendarId = c.isTicked ? handset.ticked : handset.unticked,
                 .availability = c.availability});
    handset.forgetTheList();
    // Moves the fake clock, runs one round of scheduler actions and reads back the chosen schedule
    // and profile; -99 marks a missing key so that it fails the comparison.
    auto decideAt = [](double when) {
      platform::setFakeNow(when);
      scheduler::Instance().PerformAllActions("RegularCallbackFromNonSleep", false, false, false);
      platform::PlistValue state = *platform::readPlistDictionary(platform::handsetPath(DaemonSettingsFilePath));
      return std::make_pair(state.integerFor("CurrentSchedule").value_or(-99),
                            state.integerFor("CurrentProfile").value_or(-99));
    };
    platform::setFakeNow(CalendarTestHandset::at(9, 30));
    (void)scheduler::Instance();
    InitializeCustomList();
    // Before the event the plain schedule decides in every case.
    EXPECT_EQ(decideAt(CalendarTestHandset::at(9, 30)), std::make_pair(std::int64_t{7}, std::int64_t{2}));
    EXPECT_EQ(decideAt(CalendarTestHandset::at(10, 0, 2)),
              std::make_pair(std::int64_t{c.scheduleAtTen}, std::int64_t{c.profileAtTen}));
    // After the event's hour the plain schedule decides again.
    EXPECT_EQ(decideAt(CalendarTestHandset::at(11, 0, 2)), std::make_pair(std::int64_t{7}, std::int64_t{2}));
  }
  // Empties the custom schedule list that InitializeCustomList filled, so that it does not carry
  // into later tests.
  scheduleInfo::CustomScheduleInstance().Clear();
}

}  // namespace
