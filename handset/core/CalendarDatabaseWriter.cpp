/*
 * Writes rows into the calendar database through four insert statements, each prepared on first
 * use and reused for later rows. create makes a new file and runs the schema inside one
 * transaction, while open accepts only an existing regular file; both wrap the connection in the
 * writer. Each add binds its row's fields, fills the remaining columns with fixed values and
 * returns the new row id, so callers can chain ids from store to calendar to event to recurrence.
 */
#include "handset/core/CalendarDatabaseWriter.h"

#include <sys/stat.h>

#include "handset/core/CalendarSchema.h"
#include "handset/core/RandomIdentifier.h"
#include "platform/Clock.h"
#include "platform/PlistValue.h"

namespace handset {
namespace {

using platform::SqliteOpenMode;
using platform::SqliteResult;
using platform::SqliteStatement;
using platform::SqliteStep;

// An empty optional becomes SQL NULL rather than an empty string.
bool bindText(SqliteStatement& statement, int index, const std::optional<std::string>& text) {
  return text ? statement.bindText(index, *text) : statement.bindNull(index);
}

// StoreRow's default disabled of 0 binds 0, while an empty optional binds NULL.
bool bindInteger(SqliteStatement& statement, int index, const std::optional<std::int64_t>& number) {
  return number ? statement.bindInteger(index, *number) : statement.bindNull(index);
}

// Seconds since 2001, the epoch the Event dates use: a clock reading of SecondsFrom1970To2001 + 60
// gives 60.
double nowSinceReferenceDate() { return platform::now() - platform::SecondsFrom1970To2001; }

// Columns not taken from the row are fixed in the SQL text; persistent_id gets a fresh random UUID
// for each store.
constexpr const char* InsertStoreSql =
    "insert into Store (name, default_alarm_offset, type, constraint_path, disabled, external_id, persistent_id,"
    " flags) values (?1, 0, ?2, NULL, ?3, ?4, ?5, 0)";
constexpr const char* InsertCalendarSql =
    "insert into Calendar (store_id, title, flags, color, type, external_id, external_mod_tag, display_order, UUID)"
    " values (?1, ?2, 0, ?3, 'local', NULL, NULL, ?4, ?5)";
// orig_event_id and orig_start_date are 0, and last_modified is the time of the insert.
constexpr const char* InsertEventSql =
    "insert into Event (summary, location, description, start_date, start_tz, end_date, all_day, calendar_id,"
    " orig_event_id, orig_start_date, organizer_id, status, availability, privacy_level, url, last_modified,"
    " sequence_num, external_id, external_mod_tag, unique_identifier, external_rep, response_comment, hidden)"
    " values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, 0, 0, 0, ?9, 0, NULL, ?10, 0, NULL, NULL, ?11, NULL, NULL, 0)";
constexpr const char* InsertRecurrenceSql =
    "insert into Recurrence (event_id, frequency, interval, week_start, count, cached_end_date, cached_end_date_tz,"
    " end_date, specifier, by_month_months, external_id) values (?1, ?2, ?3, 0, ?4, NULL, NULL, ?5, ?6, 0, NULL)";

}  // namespace

std::optional<CalendarDatabaseWriter> CalendarDatabaseWriter::create(const std::string& path) {
  struct stat info {};
  // Any existing entry at path, even a dangling symbolic link, refuses the create, so the schema
  // is never run over an existing file.
  if (::lstat(path.c_str(), &info) == 0) {
    return std::nullopt;
  }
  auto database = platform::SqliteDatabase::open(path, SqliteOpenMode::ReadWriteCreate);
  if (!database) {
    return std::nullopt;
  }
  std::string script = std::string("begin;\n") + CalendarSchemaSql + "\ncommit;\n";
  // The schema runs between begin and commit, so a failing statement is rolled back instead of
  // leaving part of the schema.
  if (database->exec(script) != SqliteResult::Ok) {
    (void)database->exec("rollback");
    return std::nullopt;
  }
  return CalendarDatabaseWriter(std::move(*database));
}

std::optional<CalendarDatabaseWriter> CalendarDatabaseWriter::open(const std::string& path) {
  struct stat info {};
  // lstat with S_ISREG refuses a missing path, a directory or a symbolic link, so only an existing
  // regular file is opened even though the open mode could create one.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  auto database = platform::SqliteDatabase::open(path, SqliteOpenMode::ReadWriteCreate);
  if (!database) {
    return std::nullopt;
  }
  return CalendarDatabaseWriter(std::move(*database));
}

SqliteStatement* CalendarDatabaseWriter::statement(std::optional<SqliteStatement>& slot, const char* sql) {
  // An empty slot means the statement was never prepared or its preparation failed; a failure
  // leaves the slot empty, so the next call tries again.
  if (!slot) {
    auto prepared = database_.prepare(sql);
    if (!prepared.statement) {
      return nullptr;
    }
    slot = std::move(prepared.statement);
  }
  // reset readies a statement used by an earlier row to run again; each add then binds every one
  // of its parameters anew.
  slot->reset();
  return &*slot;
}

std::optional<std::int64_t> CalendarDatabaseWriter::insert(SqliteStatement* statement) {
  // Anything but Done, such as a constraint error, gives no id; the row id is read right after the
  // step, so it is the id of this insert.
  if (statement->step() != SqliteStep::Done) {
    return std::nullopt;
  }
  return database_.lastInsertRowId();
}

std::optional<std::int64_t> CalendarDatabaseWriter::addStore(const StoreRow& row) {
  SqliteStatement* insertRow = statement(insertStore_, InsertStoreSql);
  if (insertRow == nullptr || !insertRow->bindText(1, row.name) || !insertRow->bindInteger(2, row.type) ||
      !bindInteger(*insertRow, 3, row.disabled) || !bindText(*insertRow, 4, row.externalId) ||
      !insertRow->bindText(5, randomUuid())) {
    return std::nullopt;
  }
  return insert(insertRow);
}

std::optional<std::int64_t> CalendarDatabaseWriter::addCalendar(const CalendarRow& row) {
  SqliteStatement* insertRow = statement(insertCalendar_, InsertCalendarSql);
  if (insertRow == nullptr || !insertRow->bindInteger(1, row.storeId) || !bindText(*insertRow, 2, row.title) ||
      !insertRow->bindText(3, row.color) || !insertRow->bindInteger(4, row.displayOrder) ||
      !insertRow->bindText(5, randomUuid())) {
    return std::nullopt;
  }
  return insert(insertRow);
}

std::optional<std::int64_t> CalendarDatabaseWriter::addEvent(const EventRow& row) {
  SqliteStatement* insertRow = statement(insertEvent_, InsertEventSql);
  if (insertRow == nullptr || !bindText(*insertRow, 1, row.summary) || !bindText(*insertRow, 2, row.location) ||
      !bindText(*insertRow, 3, row.description) || !insertRow->bindReal(4, row.startDate) ||
      !bindText(*insertRow, 5, row.startTimeZone) || !insertRow->bindReal(6, row.endDate) ||
      !insertRow->bindInteger(7, row.isAllDay ? 1 : 0) || !insertRow->bindInteger(8, row.calendarId) ||
      !insertRow->bindInteger(9, row.availability) || !insertRow->bindReal(10, nowSinceReferenceDate()) ||
      !insertRow->bindText(11, randomUuid())) {
    return std::nullopt;
  }
  return insert(insertRow);
}

std::optional<std::int64_t> CalendarDatabaseWriter::addRecurrence(const RecurrenceRow& row) {
  SqliteStatement* insertRow = statement(insertRecurrence_, InsertRecurrenceSql);
  if (insertRow == nullptr || !insertRow->bindInteger(1, row.eventId) || !insertRow->bindInteger(2, row.frequency) ||
      !insertRow->bindInteger(3, row.interval) || !insertRow->bindInteger(4, row.count) ||
      !insertRow->bindReal(5, row.endDate) || !bindText(*insertRow, 6, row.specifier)) {
    return std::nullopt;
  }
  return insert(insertRow);
}

// Without begin, each add's step runs in its own implicit transaction.
bool CalendarDatabaseWriter::begin() { return database_.exec("begin") == SqliteResult::Ok; }

bool CalendarDatabaseWriter::commit() { return database_.exec("commit") == SqliteResult::Ok; }

bool CalendarDatabaseWriter::exec(const std::string& sql) { return database_.exec(sql) == SqliteResult::Ok; }

}  // namespace handset
