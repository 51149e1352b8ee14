/*
 * Tests SqliteDatabase::open and exec on files in a fresh temporary directory. A read-only open
 * must refuse writes, and unusable or missing files must fail without being created. A read-write
 * open must refuse a planted symbolic link. exec must run a script statement by statement,
 * stopping at the first failure. countRows reads a count through prepare, step and integerFor.
 */
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/TempDirectory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

// Each test works in a private directory of its own.
using TempDir = TempDirectory;

std::int64_t countRows(SqliteDatabase& database, const std::string& table) {
  auto prepared = database.prepare("select count(*) as n from " + table);
  // -1 stands for any failure to prepare or step; no real count can equal it.
  if (!prepared.statement || prepared.statement->step() != SqliteStep::Row) {
    return -1;
  }
  return prepared.statement->integerFor("n").value_or(-1);
}

TEST(SqliteDatabase, ReadOnlyOpenRefusesEveryWrite) {
  TempDir dir;
  std::string path = dir.file("Calendar.sqlitedb");
  {
    auto writer = SqliteDatabase::open(path, SqliteOpenMode::ReadWriteCreate);
    ASSERT_TRUE(writer);
    ASSERT_EQ(writer->exec("create table Event (summary TEXT); insert into Event values ('Standup');"),
              SqliteResult::Ok);
  }
  auto reader = SqliteDatabase::open(path, SqliteOpenMode::ReadOnly);
  ASSERT_TRUE(reader);
  EXPECT_TRUE(reader->isReadOnly());
  // exec checks the mode before reading the script, so even a harmless select is refused.
  EXPECT_EQ(reader->exec("insert into Event values ('Lunch')"), SqliteResult::Error);
  EXPECT_EQ(reader->exec("select 1"), SqliteResult::Error);

  // Preparing a write is allowed on a read-only database; the write is refused only when it runs.
  auto insert = reader->prepare("insert into Event values ('Lunch')");
  ASSERT_TRUE(insert.statement);
  EXPECT_EQ(insert.statement->step(), SqliteStep::Error);
  auto drop = reader->prepare("drop table Event");
  ASSERT_TRUE(drop.statement);
  EXPECT_EQ(drop.statement->step(), SqliteStep::Error);
  // The table still has its single row after the refused insert and drop.
  EXPECT_EQ(countRows(*reader, "Event"), 1);
}

TEST(SqliteDatabase, UnusableFilesFailCleanlyAndAreNeverCreated) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file at all
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"garbage", "this is not a database, just some text\n"},
      {"truncated header", "SQLite format 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir.file("Calendar.sqlitedb");
    if (c.content != nullptr) {
      // Writing the content leaves a file that exists but is not a usable database; the "empty"
      // case makes a zero-length file.
      std::ofstream(path) << c.content;
    }
    auto database = SqliteDatabase::open(path, SqliteOpenMode::ReadOnly);
    // SQLite may open lazily; then the first query must fail instead.
    if (database) {
      auto prepared = database->prepare("select count(*) as n from Calendar");
      EXPECT_EQ(prepared.result, SqliteResult::Error);
      EXPECT_FALSE(prepared.statement);
    }
    // A read-only open never creates the file, so it exists afterwards exactly when the case wrote
    // one.
    EXPECT_EQ(std::filesystem::exists(path), c.content != nullptr);
  }
}

TEST(SqliteDatabase, ReadWriteOpenRefusesPlantedSymbolicLink) {
  TempDir dir;
  std::string victim = dir.file("victim");
  std::string path = dir.file("Calendar.sqlitedb");
  // The link points at a file that does not exist, so an open that followed it would create
  // victim.
  ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
  EXPECT_FALSE(SqliteDatabase::open(path, SqliteOpenMode::ReadWriteCreate));
  EXPECT_FALSE(std::filesystem::exists(victim));
}

TEST(SqliteDatabase, ExecRunsWholeScriptsAndStopsAtTheFirstFailure) {
  TempDir dir;
  auto database = SqliteDatabase::open(dir.file("db"), SqliteOpenMode::ReadWriteCreate);
  ASSERT_TRUE(database);
  EXPECT_EQ(database->exec("-- a leading comment\n"
                           "create table a (x INTEGER);\n"
                           "insert into a values (1); -- trailing comment\n"
                           "select x from a;\n"
                           "-- nothing after this\n"),
            SqliteResult::Ok);
  EXPECT_EQ(countRows(*database, "a"), 1);

  // The first insert is committed before the bad statement stops the script. The table goes from 1
  // row to 2, and the value 3 is never inserted.
  EXPECT_EQ(database->exec("insert into a values (2); not sql at all; insert into a values (3);"), SqliteResult::Error);
  EXPECT_EQ(countRows(*database, "a"), 2);
  // An empty script holds no statements, so it succeeds.
  EXPECT_EQ(database->exec(""), SqliteResult::Ok);

  ASSERT_EQ(database->exec("insert into a values (42)"), SqliteResult::Ok);
  // The rows so far got row ids 1 and 2, so inserting 42 gets row id 3.
  EXPECT_EQ(database->lastInsertRowId(), 3);
}

}  // namespace
}  // namespace platform
