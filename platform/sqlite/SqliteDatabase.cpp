#include "platform/sqlite/SqliteDatabase.h"

#include <climits>
#include <sys/stat.h>

#include <sqlite3.h>

#include "platform/sqlite/SqliteBusyRetry.h"

namespace platform {

using sqlite_detail::isBusy;
using sqlite_detail::retryWhileBusy;

void SqliteDatabase::Closer::operator()(sqlite3* handle) const {
  // close_v2 waits for statements that are still alive instead of failing.
  (void)sqlite3_close_v2(handle);
}

std::optional<SqliteDatabase> SqliteDatabase::open(const std::string& path, SqliteOpenMode mode) {
  int flags = 0;
  if (mode == SqliteOpenMode::ReadOnly) {
    // A reader may run as root over a database in a directory that a less trusted user can
    // write: a planted link must neither be read through nor have journal files made beside
    // its target.
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW;
  } else {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      return std::nullopt;
    }
    flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  }
  // No SQLITE_OPEN_URI: the path is always a file name, never a "file:" address with options.
  flags |= SQLITE_OPEN_NOMUTEX;
  sqlite3* handle = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  SqliteDatabase database(handle, mode);
  if (code != SQLITE_OK || handle == nullptr) {
    return std::nullopt;
  }
  return database;
}

SqlitePrepareResult SqliteDatabase::prepare(std::string_view sql) {
  SqlitePrepareResult prepared;
  if (sql.size() > static_cast<std::size_t>(INT_MAX)) {
    return prepared;
  }
  sqlite3_stmt* handle = nullptr;
  // Preparing reads the schema, which needs a lock like any read.
  int code = retryWhileBusy(
      [&] { return sqlite3_prepare_v2(handle_.get(), sql.data(), static_cast<int>(sql.size()), &handle, nullptr); });
  if (code != SQLITE_OK || handle == nullptr) {
    (void)sqlite3_finalize(handle);
    prepared.result = isBusy(code) ? SqliteResult::Busy : SqliteResult::Error;
    return prepared;
  }
  prepared.result = SqliteResult::Ok;
  prepared.statement.emplace(SqliteStatement(handle));
  return prepared;
}

SqliteResult SqliteDatabase::exec(std::string_view script) {
  if (isReadOnly() || script.size() > static_cast<std::size_t>(INT_MAX)) {
    return SqliteResult::Error;
  }
  const char* next = script.data();
  const char* end = script.data() + script.size();
  while (next < end) {
    const char* rest = nullptr;
    sqlite3_stmt* handle = nullptr;
    const char* start = next;
    int code = retryWhileBusy(
        [&] { return sqlite3_prepare_v2(handle_.get(), start, static_cast<int>(end - start), &handle, &rest); });
    if (code != SQLITE_OK) {
      (void)sqlite3_finalize(handle);
      return isBusy(code) ? SqliteResult::Busy : SqliteResult::Error;
    }
    next = rest != nullptr ? rest : end;
    if (handle == nullptr) {
      // Only white space or comments were left.
      continue;
    }
    SqliteStatement statement(handle);
    SqliteStep step = SqliteStep::Row;
    while (step == SqliteStep::Row) {
      step = statement.step();
    }
    if (step != SqliteStep::Done) {
      return step == SqliteStep::Busy ? SqliteResult::Busy : SqliteResult::Error;
    }
  }
  return SqliteResult::Ok;
}

std::int64_t SqliteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(handle_.get()); }

}  // namespace platform
