/*
 * Tests Calendar's list and checkmarks on a test handset whose sample calendar database holds
 * three calendars from enabled stores. Each test starts from an empty calendars.plist. A calendar
 * is ticked exactly when its row id is a key of that file, ticking writes the file before the
 * daemon hears of it, and a missing database or an unreadable calendars file is left as it was
 * found.
 */
#include "app/model/Calendar.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "shared/Paths.h"
#include "tests/fixtures/CalendarFixture.h"
#include "tests/support/app/RecordsTestHandset.h"

namespace {

using platform::PlistValue;

// SetUp writes an empty dictionary, so no calendar starts ticked unless a test writes entries of
// its own.
class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(handset.isReady());
    handset.write(CalendarsFilePath, PlistValue::dictionary());
  }
  // Keeps the list's order, so each comparison checks order as well as names.
  std::vector<std::string> names() {
    std::vector<std::string> shown;
    for (const auto& calendar : Calendar::CalendarList()) {
      shown.push_back(calendar->DisplayName());
    }
    return shown;
  }

  // Gives the tests the handset's file paths, snapshots of watched files and the posts made.
  RecordsTestHandset handset;
};

TEST_F(CalendarTest, SampleHandsetListsTheCalendarsOfEnabledStores) {
  // The local default calendar is hidden, the local "Home" shows as the handset's calendar, the
  // long title of an account is cut, and the disabled store's calendar is missing.
  EXPECT_EQ(names(),
            (std::vector<std::string>{"Phone Calendar", "Work-Work Exchange", "Team Offsites and -Work Exchange"}));
}

// Trace of the cuts: "Nineteen characters" (19) stays whole, and "Twenty characters!!!" (20)
// becomes "Twenty characters!" (18). The long title of the store with an unknown account also
// becomes 18 characters, counted as letters rather than bytes, with no account part. An untitled
// account calendar shows the account alone. Of the two local calendars, only one row appears, as
// "Phone Calendar".
TEST_F(CalendarTest, DisplayNamesJoinTitleAndAccount) {
  std::filesystem::remove(handset.file(CalendarDatabasePath));
  fixtures::CalendarFixture database(handset.file(CalendarDatabasePath));
  std::int64_t local = database.addStore("Default");
  std::int64_t account = database.addStore("Exchange", std::string("5b0e7a52-9c1d-4f3a-8e26-1d7c4b9a3f60"));
  std::int64_t unknown = database.addStore("Gone", std::string("no-such-account"), std::nullopt);
  // The expectations below rest on the local store being the first row.
  ASSERT_EQ(local, 1);
  database.addCalendar(local, std::string("CALENDAR"));
  database.addCalendar(local, std::string("Garden"));
  database.addCalendar(account, std::string("Nineteen characters"));
  database.addCalendar(account, std::string("Twenty characters!!!"));
  database.addCalendar(account, std::string("Calendar"));
  database.addCalendar(account, std::nullopt);
  database.addCalendar(unknown, std::string("Only a title"));
  database.addCalendar(unknown, std::string("Überlange Überschrift mit Umlauten"));
  EXPECT_EQ(names(), (std::vector<std::string>{
                         "Phone Calendar",
                         "Nineteen characters-Work Exchange",
                         "Twenty characters!-Work Exchange",
                         "Calendar-Work Exchange",
                         "Work Exchange",
                         "Only a title",
                         "Überlange Überschr",
                     }));
}

// Asking for the list must not create the database file as a side effect of opening it.
TEST_F(CalendarTest, MissingDatabaseGivesNoCalendars) {
  std::filesystem::remove(handset.file(CalendarDatabasePath));
  EXPECT_TRUE(Calendar::CalendarList().empty());
  EXPECT_FALSE(std::filesystem::exists(handset.file(CalendarDatabasePath))) << "never created";
}

// Ticks and unticks the second calendar. The entry goes under its row id and holds an upper-case
// identifier and the display name. Unticking removes the key, leaving an empty dictionary. Each
// change posts once.
TEST_F(CalendarTest, TickingWritesTheEntryThenTellsTheDaemon) {
  ASSERT_EQ(Calendar::CalendarList().size(), 3u);
  std::shared_ptr<Calendar> work = Calendar::CalendarList().at(1);
  EXPECT_FALSE(work->GetBoolValue("Enabled"));
  // From here on, each post records what the file held when it went out.
  handset.watch(CalendarsFilePath);

  work->SetBoolValue("Enabled", true);
  PlistValue entry = PlistValue::dictionary();
  entry.set("identifier", "5B0E7A52-9C1D-4F3A-8E26-1D7C4B9A3F60");
  entry.set("name", "Work-Work Exchange");
  PlistValue expected = PlistValue::dictionary();
  expected.set(std::to_string(work->CalenderId()), entry);
  EXPECT_EQ(handset.read(CalendarsFilePath), expected);
  EXPECT_TRUE(work->GetBoolValue("Enabled"));

  work->SetBoolValue("Enabled", false);
  EXPECT_EQ(handset.read(CalendarsFilePath), PlistValue::dictionary());

  std::vector<RecordedPost> posts = handset.posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].name, "com.brindlewerk.schedulechanged");
  // The first post's snapshot already holds the entry, so the write came before the post. The
  // second snapshot lacks it, so the removal was written first too.
  EXPECT_NE(posts[0].watchedFile.find("Work-Work Exchange"), std::string::npos) << "written before it was posted";
  EXPECT_EQ(posts[1].name, "com.brindlewerk.schedulechanged");
  EXPECT_EQ(posts[1].watchedFile.find("Work-Work Exchange"), std::string::npos);
}

// Only the key matters: an empty dictionary under "3" ticks the second calendar, whose row id is
// 3, and no other.
TEST_F(CalendarTest, CalendarsInTheFileStartTicked) {
  PlistValue calendars = PlistValue::dictionary();
  calendars.set("3", PlistValue::dictionary());
  handset.write(CalendarsFilePath, calendars);
  std::vector<bool> ticked;
  for (const auto& calendar : Calendar::CalendarList()) {
    ticked.push_back(calendar->GetBoolValue(""));
  }
  EXPECT_EQ(ticked, (std::vector<bool>{false, true, false}));
}

// A plist whose top level is an array is not read as calendars. Nothing is ticked, and ticking
// leaves the file's bytes untouched.
TEST_F(CalendarTest, UnreadableCalendarsFileIsNeverOverwritten) {
  const std::string garbage = "<plist><array></array></plist>";
  handset.writeBytes(CalendarsFilePath, garbage);
  std::shared_ptr<Calendar> work = Calendar::CalendarList().at(1);
  EXPECT_FALSE(work->GetBoolValue(""));
  work->SetBoolValue("", true);
  EXPECT_EQ(handset.bytes(CalendarsFilePath), garbage);
}

}  // namespace
