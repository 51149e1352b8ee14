// `handset calendar`: events made from the command line, as the daemon will read them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/Clock.h"
#include "platform/PlistValue.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "shared/Paths.h"
#include "tests/e2e/E2eTesting.h"
#include "tests/e2e/SimulatedHandset.h"

namespace {

using e2e::contains;
using e2e::SimulatedHandset;

// Runs `handset calendar` on a handset that is only laid out, in Europe/Berlin; this process uses
// the same zone, so makeLocalTime agrees with the tool.
class HandsetCalendar : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    ASSERT_TRUE(phone_.isUp()) << phone_.failure();
  }

  fixtures::ProcessOutcome calendar(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "calendar");
    return phone_.handset(arguments);
  }

  // The handset laid out only: the calendar is a file, which needs no running handset.
  SimulatedHandset phone_{{.timeZone = "Europe/Berlin", .runs = false}};
};

TEST_F(HandsetCalendar, EventAddedThenListedWithItsRuleAndRemoved) {
  // The title carries SQL syntax; it must be stored and listed as plain text, and the Event table
  // must survive.
  std::string title = "Board meeting'); drop table Event; --";
  auto added = calendar({"add", "--title", title, "--calendar", "work", "--start", "2025-01-07 10:00", "--end",
                         "2025-01-07 11:30", "--repeat", "weekly", "--count", "4", "--specifier", "D=0TU",
                         "--availability", "tentative", "--notes", "Room 4"});
  ASSERT_EQ(added.exitStatus, 0) << added.errors;
  // The calendar named work matches the calendar listed as Work, row 3.
  ASSERT_TRUE(contains(added.output, "to calendar 3 (Work)")) << added.output;
  // 12 is the length of "added event ", so the id is the text after it up to the next space.
  std::string eventId = added.output.substr(added.output.find("added event ") + 12);
  eventId = eventId.substr(0, eventId.find(' '));

  auto listed = calendar({"list"});
  ASSERT_EQ(listed.exitStatus, 0) << listed.errors;
  EXPECT_TRUE(contains(listed.output, "event " + eventId + ": " + title +
                                          "; 2025-01-07 10:00 to 2025-01-07 11:30; tentative; repeats weekly, 4 "
                                          "times, on D=0TU; notes: Room 4"))
      << listed.output;

  // The rows as the daemon reads them: dates in seconds since 2001, the rule beside the event.
  // (In a scope of its own: an open read would hold off the writes below.)
  {
    auto database =
        platform::SqliteDatabase::open(phone_.path(CalendarDatabasePath), platform::SqliteOpenMode::ReadOnly);
    ASSERT_TRUE(database.has_value());
    auto query = database->prepare(
        "select Event.start_date as start_date, Event.end_date as end_date, Event.calendar_id as calendar_id,"
        " Recurrence.frequency as frequency, Recurrence.count as count from Event join Recurrence on"
        " Recurrence.event_id = Event.ROWID where Event.summary = ?1");
    ASSERT_TRUE(query.statement && query.statement->bindText(1, title));
    ASSERT_EQ(query.statement->step(), platform::SqliteStep::Row);
    // Dates are stored as seconds since 2001: local 2025-01-07 10:00 minus the 1970-to-2001
    // offset, with the 11:30 end 5400 seconds later.
    double start = platform::makeLocalTime(2025, 1, 7, 10, 0, 0) - platform::SecondsFrom1970To2001;
    EXPECT_EQ(query.statement->realFor("start_date"), start);
    EXPECT_EQ(query.statement->realFor("end_date"), start + 90 * 60);
    EXPECT_EQ(query.statement->integerFor("calendar_id"), 3);
    // weekly is stored as frequency 2, and --count 4 as count 4, in the Recurrence row joined to
    // the event.
    EXPECT_EQ(query.statement->integerFor("frequency"), 2);
    EXPECT_EQ(query.statement->integerFor("count"), 4);
  }

  // An all-day event lists dates without times and, with no --availability, is busy.
  auto holiday = calendar(
      {"add", "--title", "Holiday", "--calendar", "Home", "--all-day", "--start", "2025-01-08", "--end", "2025-01-10"});
  ASSERT_EQ(holiday.exitStatus, 0) << holiday.errors;
  EXPECT_TRUE(contains(calendar({"list"}).output, "Holiday; 2025-01-08 to 2025-01-10 all day; busy"));

  auto removed = calendar({"remove", eventId});
  ASSERT_EQ(removed.exitStatus, 0) << removed.errors;
  EXPECT_FALSE(contains(calendar({"list"}).output, title));
  // Removing the same id again exits 1 and names the missing event.
  auto again = calendar({"remove", eventId});
  EXPECT_EQ(again.exitStatus, 1);
  EXPECT_TRUE(contains(again.errors, "there is no event " + eventId)) << again.errors;
}

// Each case adds one change to a valid Gym event; the add must fail with a one-line error naming
// the problem, and the listing must end as it began.
TEST_F(HandsetCalendar, BadEventsAreRefusedAndLeaveTheDatabaseAsItWas) {
  std::string before = calendar({"list"}).output;
  ASSERT_FALSE(before.empty());
  const std::vector<std::string> good{"--title",          "Gym",   "--calendar",      "Home", "--start",
                                      "2025-01-07 18:00", "--end", "2025-01-07 19:00"};
  struct Case {
    std::vector<std::string> change;
    const char* says;
  };
  // Covers an unknown calendar, an end before the start, an impossible date, a wrong date format,
  // --count without --repeat, bad repeat values, a specifier with SQL in it, a bad --until or
  // availability, and an unknown option.
  const Case cases[] = {
      {{"--calendar", "Nowhere"}, "no calendar \"Nowhere\""},
      {{"--end", "2025-01-07 17:00"}, "end after it starts"},
      {{"--start", "2025-02-30 18:00"}, "--start and --end want"},
      {{"--start", "7 Jan"}, "--start and --end want"},
      {{"--count", "3"}, "need --repeat"},
      {{"--repeat", "fortnightly"}, "--repeat wants"},
      {{"--repeat", "weekly", "--interval", "0"}, "--repeat wants"},
      {{"--repeat", "weekly", "--specifier", "D=0MO; drop table Event"}, "--specifier wants"},
      {{"--repeat", "weekly", "--until", "someday"}, "--until wants"},
      {{"--availability", "maybe"}, "--availability wants"},
      {{"--colour", "red"}, "unknown option --colour"},
  };
  for (const Case& bad : cases) {
    std::vector<std::string> arguments{"add"};
    arguments.insert(arguments.end(), good.begin(), good.end());
    arguments.insert(arguments.end(), bad.change.begin(), bad.change.end());
    auto outcome = calendar(arguments);
    EXPECT_NE(outcome.exitStatus, 0) << bad.says;
    // Exactly one newline means the refusal is a single error line.
    EXPECT_EQ(e2e::countOf(outcome.errors, "\n"), 1) << outcome.errors;
    EXPECT_TRUE(contains(outcome.errors, bad.says)) << bad.says << ": " << outcome.errors;
  }
  // A non-numeric id and an unknown subcommand both exit 2.
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{"remove", "first"}, {"frobnicate"}}) {
    EXPECT_EQ(calendar(wrong).exitStatus, 2) << wrong[0];
  }
  EXPECT_EQ(calendar({"list"}).output, before);
}

}  // namespace
