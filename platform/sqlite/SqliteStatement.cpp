/*
 * Wraps one sqlite3_stmt: values are bound by parameter index, steps use the shared busy retry,
 * and columns of the current row are read by result-column name. The constructor copies the column
 * names once. step sets hasRow_ only when a row comes back. Every column read goes through
 * valueIndex, which gives none while no row is current or when the value is NULL.
 */
#include "platform/sqlite/SqliteStatement.h"

#include <climits>
#include <strings.h>

#include <sqlite3.h>

#include "platform/sqlite/SqliteBusyRetry.h"

namespace platform {

using sqlite_detail::isBusy;
using sqlite_detail::retryWhileBusy;

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* handle) const { (void)sqlite3_finalize(handle); }

SqliteStatement::SqliteStatement(sqlite3_stmt* handle) : handle_(handle) {
  // Column names are fixed once a statement is prepared, so they are copied here and lookups by
  // name need no SQLite call. A statement with no result columns, such as an insert, gets none.
  int count = sqlite3_column_count(handle);
  columnNames_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(handle, i);
    // A missing name is kept as "", so position i of columnNames_ stays equal to SQLite's column
    // i.
    columnNames_.emplace_back(name != nullptr ? name : "");
  }
}

bool SqliteStatement::bindInteger(int index, std::int64_t value) {
  return sqlite3_bind_int64(handle_.get(), index, value) == SQLITE_OK;
}

bool SqliteStatement::bindReal(int index, double value) {
  return sqlite3_bind_double(handle_.get(), index, value) == SQLITE_OK;
}

bool SqliteStatement::bindText(int index, std::string_view value) {
  // SQLite takes the length as an int, so longer text is refused rather than cut short by the
  // cast.
  if (value.size() > static_cast<std::size_t>(INT_MAX)) {
    return false;
  }
  // SQLITE_TRANSIENT: SQLite copies the text, so the caller's buffer may go at once.
  return sqlite3_bind_text(handle_.get(), index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

bool SqliteStatement::bindNull(int index) { return sqlite3_bind_null(handle_.get(), index) == SQLITE_OK; }

SqliteStep SqliteStatement::step() {
  // Cleared first, so a Done, Busy or Error step leaves no row to read.
  hasRow_ = false;
  // Reruns sqlite3_step up to SqliteBusyRetryLimit times, pausing at least 20 µs each time. A lock
  // held for about 5000 × 20 µs = 100 ms or more therefore ends in Busy.
  int code = retryWhileBusy([&] { return sqlite3_step(handle_.get()); });
  switch (code) {
    case SQLITE_ROW:
      hasRow_ = true;
      return SqliteStep::Row;
    case SQLITE_DONE:
      return SqliteStep::Done;
    default:
      // A statement that failed starts afresh on its next step.
      (void)sqlite3_reset(handle_.get());
      // isBusy looks only at the low byte of the code, so extended busy and locked codes also give
      // Busy.
      return isBusy(code) ? SqliteStep::Busy : SqliteStep::Error;
  }
}

void SqliteStatement::reset() {
  // Rewinding leaves no current row, so reads give none until the next step.
  hasRow_ = false;
  (void)sqlite3_reset(handle_.get());
}

std::optional<int> SqliteStatement::valueIndex(std::string_view column) const {
  if (!hasRow_) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < columnNames_.size(); ++i) {
    const std::string& name = columnNames_[i];
    // The lengths are checked first, so comparing name.size() bytes covers the whole of both
    // strings; "ROWID" matches "rowid". When the result repeats a name, the first matching column
    // wins.
    if (name.size() == column.size() && ::strncasecmp(name.data(), column.data(), name.size()) == 0) {
      int index = static_cast<int>(i);
      // NULL gives none, rather than the 0 or "" that SQLite would convert it to.
      if (sqlite3_column_type(handle_.get(), index) == SQLITE_NULL) {
        return std::nullopt;
      }
      return index;
    }
  }
  return std::nullopt;
}

std::optional<std::int64_t> SqliteStatement::integerFor(std::string_view column) const {
  auto index = valueIndex(column);
  if (!index) {
    return std::nullopt;
  }
  // SQLite converts the value: 1.75 reads as 1 and the text "Standup" as 0.
  return sqlite3_column_int64(handle_.get(), *index);
}

std::optional<double> SqliteStatement::realFor(std::string_view column) const {
  auto index = valueIndex(column);
  if (!index) {
    return std::nullopt;
  }
  return sqlite3_column_double(handle_.get(), *index);
}

std::optional<std::string> SqliteStatement::textFor(std::string_view column) const {
  auto index = valueIndex(column);
  if (!index) {
    return std::nullopt;
  }
  const unsigned char* text = sqlite3_column_text(handle_.get(), *index);
  if (text == nullptr) {
    // Only when SQLite ran out of memory converting the value.
    return std::nullopt;
  }
  // The length is read after sqlite3_column_text, because the text conversion can change the byte
  // count. Building the string from that length keeps any embedded NUL bytes.
  int bytes = sqlite3_column_bytes(handle_.get(), *index);
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

}  // namespace platform
