#pragma once

#include <thread>

#include <sqlite3.h>

#include "platform/sqlite/SqliteStatement.h"

// Shared by the database and statement sources only; not part of the interface.
namespace platform::sqlite_detail {

inline bool isBusy(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Calls attempt() until it stops reporting busy or the retries are used up; gives its last code.
template <typename Attempt>
int retryWhileBusy(Attempt attempt) {
  int code = attempt();
  for (int retries = 0; isBusy(code) && retries < SqliteBusyRetryLimit; ++retries) {
    std::this_thread::sleep_for(SqliteBusyRetryPause);
    code = attempt();
  }
  return code;
}

}  // namespace platform::sqlite_detail
