#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sqlite/SqliteStatement.h"

struct sqlite3;

namespace platform {

enum class SqliteOpenMode {
  // An existing database, for reading only; a missing file is never created.
  ReadOnly,
  // Read and write, creating the file when it is missing (the simulator and test fixtures).
  ReadWriteCreate,
};

// The outcome of preparing or running SQL on a database that another process may hold locked.
enum class SqliteResult { Ok, Busy, Error };

struct SqlitePrepareResult {
  SqliteResult result = SqliteResult::Error;
  std::optional<SqliteStatement> statement;  // present exactly when result is Ok
};

// An open SQLite database. Closed when the object goes; statements prepared from it may outlive
// it safely (the connection is released once the last of them is finalized).
//
// Every call that needs a lock retries while the database is busy, as SqliteStatement::step does.
class SqliteDatabase {
 public:
  // None when the database cannot be opened. Both modes refuse a symbolic link at the path, so a
  // planted link never redirects the reads or the writes.
  static std::optional<SqliteDatabase> open(const std::string& path, SqliteOpenMode mode);

  SqliteDatabase(SqliteDatabase&&) noexcept = default;
  SqliteDatabase& operator=(SqliteDatabase&&) noexcept = default;
  ~SqliteDatabase() = default;

  // One statement; SQL after the first statement is ignored.
  SqlitePrepareResult prepare(std::string_view sql);

  // Runs every statement of a script (schemas, transactions), stopping at the first failure.
  // A read-only database refuses every script with Error.
  SqliteResult exec(std::string_view script);

  // The row id of the most recent successful INSERT on this connection.
  std::int64_t lastInsertRowId() const;
  bool isReadOnly() const { return mode_ == SqliteOpenMode::ReadOnly; }

 private:
  struct Closer {
    void operator()(sqlite3* handle) const;
  };

  SqliteDatabase(sqlite3* handle, SqliteOpenMode mode) : handle_(handle), mode_(mode) {}

  std::unique_ptr<sqlite3, Closer> handle_;
  SqliteOpenMode mode_ = SqliteOpenMode::ReadOnly;
};

}  // namespace platform
