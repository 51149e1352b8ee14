/*
 * Tests SqliteStatement on databases in fresh temporary directories. Bound text must be stored and
 * matched as data, whatever quotes or SQL it holds. Columns are read by result name with SQLite's
 * conversions, and reset rewinds without losing bindings. step must give Busy while a LockHolder
 * child process holds an exclusive lock, and read once the lock is released.
 */
#include "platform/sqlite/SqliteStatement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>

#include "platform/TempDirectory.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteLockHolder.h"

namespace platform {
namespace {

// Each test works in a private directory of its own.
using TempDir = TempDirectory;

TEST(SqliteStatement, BoundTextIsAlwaysData) {
  TempDir dir;
  auto database = SqliteDatabase::open(dir.file("db"), SqliteOpenMode::ReadWriteCreate);
  ASSERT_TRUE(database);
  ASSERT_EQ(database->exec("create table notes (body TEXT)"), SqliteResult::Ok);
  // Quotes, SQL fragments, LIKE wildcards, parameter markers, a newline, an embedded NUL, the
  // empty string and UTF-8 text. The NUL entry is built with an explicit length of 10, so the
  // string keeps all of it.
  const std::string hostile[] = {
      "O'Brien's \"quoted\" notes",
      "'); drop table notes; --",
      "x' OR '1'='1",
      "100%_sure",
      "%",
      "back\\slash and ? and ?1 and :name",
      "two\nlines",
      std::string("nul\0inside", 10),
      "",
      "\xc3\xbcml\xc3\xa4ut",
  };
  auto insertPrepared = database->prepare("insert into notes (body) values (?)");
  ASSERT_TRUE(insertPrepared.statement);
  auto& insert = *insertPrepared.statement;
  for (const std::string& text : hostile) {
    // Reset before each bind, since the previous step has already run the statement.
    insert.reset();
    ASSERT_TRUE(insert.bindText(1, text));
    ASSERT_EQ(insert.step(), SqliteStep::Done) << text;
  }
  // count(*) must be 1 for each text, so each text matches only its own row. max(body) over that
  // single row gives the stored text back for comparison.
  auto findPrepared = database->prepare("select count(*) as n, max(body) as body from notes where body = ?");
  ASSERT_TRUE(findPrepared.statement);
  auto& find = *findPrepared.statement;
  for (const std::string& text : hostile) {
    find.reset();
    ASSERT_TRUE(find.bindText(1, text));
    ASSERT_EQ(find.step(), SqliteStep::Row);
    EXPECT_EQ(find.integerFor("n"), 1) << text;
    EXPECT_EQ(find.textFor("body"), text);
  }
  auto countPrepared = database->prepare("select count(*) as n from notes");
  ASSERT_TRUE(countPrepared.statement);
  auto& count = *countPrepared.statement;
  ASSERT_EQ(count.step(), SqliteStep::Row);
  // Each of the ten inserts stored exactly one row, so no text dropped the table or added rows.
  EXPECT_EQ(count.integerFor("n"), static_cast<std::int64_t>(std::size(hostile)));
}

TEST(SqliteStatement, ColumnsAreReadByResultName) {
  TempDir dir;
  auto database = SqliteDatabase::open(dir.file("db"), SqliteOpenMode::ReadWriteCreate);
  ASSERT_TRUE(database);
  auto statementPrepared = database->prepare(
      "select 7 as rowid, 1.75 as start_date, -2.5 as Recend_date, 'Standup' as summary, NULL as specifier, "
      "?1 as big, ?2 as small, ?3 as ratio, ?4 as absent");
  ASSERT_TRUE(statementPrepared.statement);
  auto& statement = *statementPrepared.statement;
  // The statement has four parameters, so index 5 is out of range and refused.
  EXPECT_FALSE(statement.bindInteger(5, 1));
  ASSERT_TRUE(statement.bindInteger(1, std::numeric_limits<std::int64_t>::max()));
  ASSERT_TRUE(statement.bindInteger(2, std::numeric_limits<std::int64_t>::min()));
  ASSERT_TRUE(statement.bindReal(3, 0.125));
  ASSERT_TRUE(statement.bindNull(4));
  EXPECT_FALSE(statement.integerFor("rowid")) << "no row is current before the first step";
  ASSERT_EQ(statement.step(), SqliteStep::Row);

  struct Case {
    const char* column;
    std::optional<std::int64_t> integer;
    std::optional<double> real;
    std::optional<std::string> text;
  };
  // Each case gives the column looked up and what integerFor, realFor and textFor must return. A
  // real read as an integer loses its fraction (-2.5 gives -2), text reads as 0, and integers read
  // as decimal text. "absent" is bound to NULL, and "end_date" and "" are not in the result, so
  // all three give none.
  const Case cases[] = {
      {"rowid", 7, 7.0, "7"},
      {"ROWID", 7, 7.0, "7"},
      {"start_date", 1, 1.75, "1.75"},
      {"Recend_date", -2, -2.5, "-2.5"},
      {"recend_DATE", -2, -2.5, "-2.5"},
      {"summary", 0, 0.0, "Standup"},
      {"specifier", std::nullopt, std::nullopt, std::nullopt},
      {"big", std::numeric_limits<std::int64_t>::max(), 9223372036854775807.0, "9223372036854775807"},
      {"small", std::numeric_limits<std::int64_t>::min(), -9223372036854775808.0, "-9223372036854775808"},
      {"ratio", 0, 0.125, "0.125"},
      {"absent", std::nullopt, std::nullopt, std::nullopt},
      {"end_date", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(statement.integerFor(c.column), c.integer);
    EXPECT_EQ(statement.realFor(c.column), c.real);
    EXPECT_EQ(statement.textFor(c.column), c.text);
  }
  // The result has one row, so the second step ends it and clears the current row.
  EXPECT_EQ(statement.step(), SqliteStep::Done);
  EXPECT_FALSE(statement.integerFor("rowid")) << "no row is current after the end";
}

TEST(SqliteStatement, ResetStartsOverAndKeepsBoundValues) {
  TempDir dir;
  auto database = SqliteDatabase::open(dir.file("db"), SqliteOpenMode::ReadWriteCreate);
  ASSERT_TRUE(database);
  auto statementPrepared =
      database->prepare("select value + ?1 as v from (select 1 as value union all select 2) order by v");
  ASSERT_TRUE(statementPrepared.statement);
  auto& statement = *statementPrepared.statement;
  ASSERT_TRUE(statement.bindInteger(1, 10));
  ASSERT_EQ(statement.step(), SqliteStep::Row);
  ASSERT_EQ(statement.step(), SqliteStep::Row);
  // Rows come in the order 11 then 12, so after two steps the current row is the second one.
  EXPECT_EQ(statement.integerFor("v"), 12);
  statement.reset();
  // reset drops the current row, and the next step starts again at 11 with ?1 still bound to 10.
  EXPECT_FALSE(statement.integerFor("v"));
  ASSERT_EQ(statement.step(), SqliteStep::Row);
  EXPECT_EQ(statement.integerFor("v"), 11);
}

TEST(SqliteStatement, GivesUpWhileAnotherProcessHoldsTheLockAndReadsOnceReleased) {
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
  auto queryPrepared = reader->prepare("select summary from Event");
  ASSERT_TRUE(queryPrepared.statement);
  auto& query = *queryPrepared.statement;

  // The child takes an exclusive lock through its own connection; waitUntilLocked waits up to 30 s
  // for its report.
  LockHolder holder(path);
  ASSERT_TRUE(holder.waitUntilLocked());
  // step retries about 5000 times, then reports Busy with no current row.
  EXPECT_EQ(query.step(), SqliteStep::Busy);
  EXPECT_FALSE(query.textFor("summary"));
  // A connection that has not read the schema yet is already stopped by preparing.
  auto late = SqliteDatabase::open(path, SqliteOpenMode::ReadOnly);
  ASSERT_TRUE(late);
  auto latePrepared = late->prepare("select summary from Event");
  EXPECT_EQ(latePrepared.result, SqliteResult::Busy);
  EXPECT_FALSE(latePrepared.statement);

  // release closes the pipe and waits for the child to exit, which frees the lock. The Busy step
  // already reset the statement, so the next step starts afresh and reads the row.
  holder.release();
  ASSERT_EQ(query.step(), SqliteStep::Row);
  EXPECT_EQ(query.textFor("summary"), "Standup");
  EXPECT_EQ(late->prepare("select summary from Event").result, SqliteResult::Ok);
}

}  // namespace
}  // namespace platform
