/*
 * Drives the calendar reader against a test handset: each case changes the handset's settings,
 * calendars file or database, forgets the list, calls calendar::Refresh and compares the names of
 * the events read. The cases cover the notes keyword, including text that is special to LIKE or to
 * SQL, which keys of the calendars file select calendars, and databases damaged as a whole, part
 * of the way through a query, or row by row.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "daemon/calendar/calendar.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "tests/support/daemon/CalendarTestHandset.h"

namespace {

using Names = std::vector<std::string>;

TEST(CalendarKeyword, NotesBeginningWithTheKeywordAreSkippedWhateverTheKeywordHolds) {
  CalendarTestHandset handset;
  // The notes hold LIKE's wildcards, the escape character, a quote and non-ASCII letters, so that
  // each keyword below skips at most the notes it begins.
  const std::pair<const char*, std::optional<std::string>> events[] = {
      {"no notes", std::nullopt},
      {"plain", "Quarterly review"},
      {"marked", "hushwell: stay loud"},
      {"marked in capitals", "HUSHWELL stay loud"},
      {"keyword later", "Agenda: hushwell"},
      {"percent", "50% off"},
      {"fifty", "50 cents"},
      {"percent first", "%discount"},
      {"underscore", "a_c notes"},
      {"abc", "abc notes"},
      {"underscore first", "_private"},
      {"backslash", "\\\\server\\share"},
      {"quote", "O'Brien's notes"},
      {"umlaut", "\xc3\x84rger"},  // "Ärger"
  };
  for (const auto& [name, notes] : events) {
    handset.add({.summary = name, .notes = notes});
  }
  Names all;
  for (const auto& event : events) {
    all.push_back(event.first);
  }
  std::sort(all.begin(), all.end());
  // The expected names are all of them, sorted, less the skipped ones; filtering keeps the sort.
  auto allBut = [&all](Names skipped) {
    Names names;
    for (const std::string& name : all) {
      if (std::find(skipped.begin(), skipped.end(), name) == skipped.end()) {
        names.push_back(name);
      }
    }
    return names;
  };
  struct Case {
    std::optional<std::string> keyword;
    Names read;
  };
  // "hushwell" skips both marked events because LIKE ignores case for ASCII letters, but not
  // "Agenda: hushwell", since only a prefix is matched; "HushWell:" needs the colon that "HUSHWELL
  // stay loud" lacks. "50%" and "a_c" match only themselves, so "50 cents" and "abc notes" are
  // read, and the two injection strings are bound as patterns and match nothing.
  const Case cases[] = {
      {std::nullopt, all},
      {"", all},
      {"hushwell", allBut({"marked", "marked in capitals"})},
      {"HushWell:", allBut({"marked"})},
      {"50%", allBut({"percent"})},
      {"%", allBut({"percent first"})},
      {"a_c", allBut({"underscore"})},
      {"_", allBut({"underscore first"})},
      {"\\", allBut({"backslash"})},
      {"o'brien", allBut({"quote"})},
      {"'; drop table Event; --", all},
      {"%' or 1=1 --", all},
      {"\xc3\xa4", all},  // "ä": only ASCII letters match without regard to case
  };
  for (const Case& c : cases) {
    if (c.keyword) {
      handset.set("NoCalmoraCalendarString", *c.keyword);
    } else {
      // With no keyword setting at all, every event is read, just as with an empty one.
      handset.settings.remove("NoCalmoraCalendarString");
      handset.set("AppEnabled", true);
    }
    // Refresh rebuilds only on the first check or after the database or calendars file changed, so
    // a keyword change alone would not be seen without forgetting the list.
    handset.forgetTheList();
    calendar::Refresh();
    EXPECT_EQ(CalendarTestHandset::eventNames(), c.read) << "keyword " << c.keyword.value_or("(none)");
  }
}

TEST(CalendarIds, OnlyDecimalKeysOfTheCalendarsFileSelectCalendars) {
  CalendarTestHandset handset;
  handset.add({.summary = "Home event"});
  handset.add({.summary = "Work event", .calendarId = handset.unticked});
  const std::string home = std::to_string(handset.ticked);
  const std::string work = std::to_string(handset.unticked);
  struct Case {
    std::optional<std::vector<std::string>> keys;  // none: no calendars file
    std::optional<std::string> condition;
    Names read;
  };
  // The key lists: none when the file is missing or empty; ids in key order; ten keys each refused
  // as a whole (letters, spaces, a sign, hex, a fraction, an empty key, overflow, trailing text);
  // and "0" + home, which reads as home again and is dropped as a duplicate, beside "-4", a
  // decimal key that selects no events.
  const Case cases[] = {
      {std::nullopt, std::nullopt, {}},
      {std::vector<std::string>{}, std::nullopt, {}},
      {std::vector<std::string>{work, home},
       "(Event.calendar_id = " + work + " or Event.calendar_id = " + home + ")",
       {"Home event", "Work event"}},
      {std::vector<std::string>{"Home", home + " or 1=1", " " + home, home + " ", "+" + home, "0x1", home + ".0", "",
                                "99999999999999999999", home + "; drop table Event"},
       std::nullopt,
       {}},
      {std::vector<std::string>{"abc", "0" + home, home, "-4"},
       "(Event.calendar_id = " + home + " or Event.calendar_id = -4)",
       {"Home event"}},
  };
  for (const Case& c : cases) {
    if (c.keys) {
      handset.writeCalendars(*c.keys);
    } else {
      ASSERT_EQ(::unlink(platform::handsetPath(CalendarsFilePath).c_str()), 0);
    }
    EXPECT_EQ(calendar::GetActiveCalendarFormattedString(), c.condition);
    handset.forgetTheList();
    calendar::Refresh();
    EXPECT_EQ(CalendarTestHandset::eventNames(), c.read) << c.condition.value_or("(no condition)");
  }
  // A calendars file that is not a property list selects no calendar.
  std::ofstream(platform::handsetPath(CalendarsFilePath)) << "not a property list";
  EXPECT_EQ(calendar::GetActiveCalendarFormattedString(), std::nullopt);
}

// Replaces the calendar database file with other content.
void replaceDatabase(CalendarTestHandset& handset, const std::string& content) {
  // The handset's open handle is released before the file is overwritten.
  handset.database.reset();
  std::ofstream(platform::handsetPath(CalendarDatabasePath), std::ios::trunc) << content;
}

TEST(CalendarDatabase, DamagedFilesLeaveTheListEmpty) {
  struct Case {
    const char* name;
    // Changes the handset's database, which holds one good event, "Standup".
    std::function<void(CalendarTestHandset&)> damage;
    bool isUnopenable;
  };
  // Only a missing file fails to open; the others open, but their query cannot be prepared or
  // stepped, and ReadCalendar then keeps no events.
  const Case cases[] = {
      {"missing",
       [](CalendarTestHandset& handset) {
         handset.database.reset();
         (void)::unlink(platform::handsetPath(CalendarDatabasePath).c_str());
       },
       true},
      {"empty", [](CalendarTestHandset& handset) { replaceDatabase(handset, ""); }, false},
      {"garbage", [](CalendarTestHandset& handset) { replaceDatabase(handset, std::string(5000, '\x7f')); }, false},
      {"truncated",
       [](CalendarTestHandset& handset) {
         std::string path = platform::handsetPath(CalendarDatabasePath);
         handset.database.reset();
         (void)::truncate(path.c_str(), 1024);
       },
       false},
      {"foreign",
       [](CalendarTestHandset& handset) {
         handset.database.reset();
         (void)::unlink(platform::handsetPath(CalendarDatabasePath).c_str());
         auto other = platform::SqliteDatabase::open(platform::handsetPath(CalendarDatabasePath),
                                                     platform::SqliteOpenMode::ReadWriteCreate);
         ASSERT_TRUE(other);
         ASSERT_EQ(other->exec("create table Notes (body TEXT); insert into Notes values ('hello');"),
                   platform::SqliteResult::Ok);
       },
       false},
      {"a column missing",
       [](CalendarTestHandset& handset) { handset.database->exec("alter table Event drop column availability"); },
       false},
      {"a table missing", [](CalendarTestHandset& handset) { handset.database->exec("drop table Recurrence"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarTestHandset handset;
    handset.add({.summary = "Standup"});
    c.damage(handset);
    calendar::Refresh();
    EXPECT_TRUE(CalendarTestHandset::eventNames().empty());
    // "Could not open db." reaches the error log only for the missing file.
    EXPECT_EQ(CalendarTestHandset::hasLogged(ErrorLogFileFormat, "Could not open db."), c.isUnopenable);
  }
}

// A database whose first pages read well and whose later pages are damaged: the rows read before
// the damage are not kept.
TEST(CalendarDatabase, AQueryFailingPartOfTheWayTakesNoEvents) {
  CalendarTestHandset handset;
  for (int index = 0; index < 200; ++index) {
    // 200 summaries of over 2000 characters spread the rows over many pages, so damage late in the
    // file is met only after rows have been read.
    handset.add({.summary = "Meeting " + std::to_string(index) + std::string(2000, 'x')});
  }
  std::string path = platform::handsetPath(CalendarDatabasePath);
  handset.database.reset();
  struct stat attributes {};
  ASSERT_EQ(::stat(path.c_str(), &attributes), 0);
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Rounds three quarters of the file down to a 4096-byte boundary: a 1,000,000-byte file gives
    // 749,568, and four such blocks are overwritten.
    file.seekp(attributes.st_size * 3 / 4 / 4096 * 4096);
    file << std::string(4096 * 4, '\x5a');
  }
  calendar::Refresh();
  EXPECT_TRUE(CalendarTestHandset::eventNames().empty());
  // The partial failure is logged at Info, so the error log stays clear of it.
  EXPECT_FALSE(
      CalendarTestHandset::hasLogged(ErrorLogFileFormat, "calendar query failed part of the way; no events taken"))
      << "a locked or damaged database is no error for the owner's uploaded log";
}

TEST(CalendarDatabase, DamagedRowsAreSkippedAndTheOthersRead) {
  CalendarTestHandset handset;
  handset.add({.summary = "Standup"});
  const std::int64_t ticked = handset.ticked;
  const std::string calendar = std::to_string(ticked);
  // One good event plus rows with nulls, a recurrence with no event, text and blob values, huge
  // reals and absurd recurrence fields; only "Standup" may come through.
  const char* rows[] = {
      "insert into Event default values",
      "insert into Recurrence default values",
      "insert into Event (summary, availability, calendar_id) values ('no dates', 0, @calendar)",
      "insert into Event (summary, availability, calendar_id, start_date, end_date)"
      " values ('absurd', 0, @calendar, -1e300, 1e300)",
      "insert into Event (summary, availability, calendar_id, start_date, end_date)"
      " values ('text dates', 0, @calendar, 'today', 'tomorrow')",
      "insert into Event (summary, availability, calendar_id, start_date, end_date)"
      " values (x'00ff', 0, @calendar, -9.3e18, 9.3e18)",
      "insert into Event (availability, calendar_id, start_date, end_date) values (0, @calendar, 0, 1e12)",
      "insert into Event (summary, availability, calendar_id, start_date, end_date)"
      " values ('absurd rule', 0, @calendar, -1e300, 1e300)",
      "insert into Recurrence (event_id, frequency, interval, count, end_date, specifier)"
      " values (last_insert_rowid(), 2, -1e300, 1e300, 0, x'ff00')",
      "insert into Event (summary, availability, calendar_id, start_date, end_date)"
      " values ('null rule', 0, @calendar, 0, 0)",
      "insert into Recurrence (event_id, end_date) values (last_insert_rowid(), 0)",
  };
  for (std::string row : rows) {
    // Replaces each "@calendar" (9 characters) with the ticked calendar's id.
    for (auto at = row.find("@calendar"); at != std::string::npos; at = row.find("@calendar")) {
      row.replace(at, 9, calendar);
    }
    handset.database->exec(row);
  }
  calendar::Refresh();
  EXPECT_EQ(CalendarTestHandset::eventNames(), Names{"Standup"});
}

}  // namespace
