#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "handset/core/CalendarDatabaseWriter.h"
#include "platform/sqlite/SqliteDatabase.h"

namespace handset {

struct CalendarEntry {
  std::int64_t id = 0;
  std::string title;
  std::string store;
};

// One event as `handset calendar list` shows it; dates in seconds since 1970.
struct EventEntry {
  std::int64_t id = 0;
  std::int64_t calendarId = 0;
  std::string summary;
  std::optional<std::string> notes;
  double start = 0;
  double end = 0;
  bool isAllDay = false;
  std::int64_t availability = AvailabilityBusy;
  std::optional<RecurrenceRow> rule;  // eventId, dates in seconds since 1970
};

// Reads the handset's calendar database for people, and removes events from it. Every value
// from outside is bound to a statement, never written into SQL.
class CalendarStore {
 public:
  // The database of the handset under the current root; none when it cannot be opened.
  static std::optional<CalendarStore> open(platform::SqliteOpenMode mode);

  std::optional<std::vector<CalendarEntry>> calendars();
  std::optional<std::vector<EventEntry>> events();
  // Removes the event with its rules, exceptions, alarms and attendees in one transaction.
  // False when there is no such event or the database refused.
  bool removeEvent(std::int64_t eventId, bool& isFound);

 private:
  explicit CalendarStore(platform::SqliteDatabase database) : database_(std::move(database)) {}
  bool deleteRows(const char* sql, std::int64_t eventId);

  platform::SqliteDatabase database_;
};

// The handset's path of the calendar database under the current root.
std::string calendarDatabaseFile();

}  // namespace handset
