#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace platform {

// While SQLite reports the database busy or locked, a call is tried again after this pause, at
// most this many times; then it gives up and reports Busy.
inline constexpr std::chrono::microseconds SqliteBusyRetryPause{20};
inline constexpr int SqliteBusyRetryLimit = 5000;

enum class SqliteStep { Row, Done, Busy, Error };

// One prepared statement (made by SqliteDatabase::prepare), finalized when the object goes.
//
// Values are bound by parameter index, counted from 1 as SQLite counts them; bound values are
// always data, never SQL. Columns of the current row are read by their result-column name
// (compared without regard to ASCII case); a column that is NULL, or that the result does not
// have, or a read while no row is current, gives none.
class SqliteStatement {
 public:
  SqliteStatement(SqliteStatement&&) noexcept = default;
  SqliteStatement& operator=(SqliteStatement&&) noexcept = default;
  ~SqliteStatement() = default;

  // False when the index is out of range or the statement is running.
  bool bindInteger(int index, std::int64_t value);
  bool bindReal(int index, double value);
  bool bindText(int index, std::string_view value);
  bool bindNull(int index);

  // The next row, the end of the result, Busy after the retries, or Error.
  SqliteStep step();
  // Back to before the first row; bound values stay.
  void reset();

  // SQLite's own conversions apply: a real reads as an integer without its fraction.
  std::optional<std::int64_t> integerFor(std::string_view column) const;
  std::optional<double> realFor(std::string_view column) const;
  std::optional<std::string> textFor(std::string_view column) const;

 private:
  friend class SqliteDatabase;
  struct Finalizer {
    void operator()(sqlite3_stmt* handle) const;
  };

  explicit SqliteStatement(sqlite3_stmt* handle);
  // The index of a non-NULL column of the current row.
  std::optional<int> valueIndex(std::string_view column) const;

  std::unique_ptr<sqlite3_stmt, Finalizer> handle_;
  std::vector<std::string> columnNames_;
  bool hasRow_ = false;
};

}  // namespace platform
