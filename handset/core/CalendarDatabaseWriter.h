#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/sqlite/SqliteDatabase.h"

namespace handset {

// Recurrence.frequency values of the calendar database.
inline constexpr std::int64_t RecurrenceDaily = 1;
inline constexpr std::int64_t RecurrenceWeekly = 2;
inline constexpr std::int64_t RecurrenceMonthly = 3;
inline constexpr std::int64_t RecurrenceYearly = 4;

// Event.availability values.
inline constexpr std::int64_t AvailabilityBusy = 0;
inline constexpr std::int64_t AvailabilityFree = 1;
inline constexpr std::int64_t AvailabilityTentative = 2;
inline constexpr std::int64_t AvailabilityUnavailable = 3;

struct StoreRow {
  std::string name;
  std::optional<std::string> externalId;  // the account's identifier; none for the local store
  std::optional<std::int64_t> disabled = 0;
  std::int64_t type = 0;
};

struct CalendarRow {
  std::int64_t storeId = 0;
  std::optional<std::string> title;
  std::string color = "#1BADF8";
  std::int64_t displayOrder = 0;
};

// Dates are seconds since 2001-01-01 00:00:00 UTC, as the database keeps them.
struct EventRow {
  std::int64_t calendarId = 0;
  std::optional<std::string> summary;
  std::optional<std::string> location;
  std::optional<std::string> description;  // the notes
  double startDate = 0;
  double endDate = 0;
  std::optional<std::string> startTimeZone;
  bool isAllDay = false;
  std::int64_t availability = AvailabilityBusy;
};

struct RecurrenceRow {
  std::int64_t eventId = 0;
  std::int64_t frequency = RecurrenceDaily;
  std::int64_t interval = 1;
  std::int64_t count = 0;  // 0: not bounded by a count
  double endDate = 0;      // seconds since 2001; 0: no end
  std::optional<std::string> specifier;
};

// Writes the handset's calendar database: its schema and rows of stores, calendars, events and
// recurrence rules. Every add gives the new row id, or none when the row could not be written.
class CalendarDatabaseWriter {
 public:
  // A new database with the schema; none when the file exists already or cannot be made.
  static std::optional<CalendarDatabaseWriter> create(const std::string& path);
  // An existing database of the schema.
  static std::optional<CalendarDatabaseWriter> open(const std::string& path);

  std::optional<std::int64_t> addStore(const StoreRow& row);
  std::optional<std::int64_t> addCalendar(const CalendarRow& row);
  std::optional<std::int64_t> addEvent(const EventRow& row);
  std::optional<std::int64_t> addRecurrence(const RecurrenceRow& row);

  // Groups many adds into one transaction, which is far faster than one per row.
  bool begin();
  bool commit();

  // Any other SQL (the caller's own, constant text).
  bool exec(const std::string& sql);

 private:
  explicit CalendarDatabaseWriter(platform::SqliteDatabase database) : database_(std::move(database)) {}
  // Prepares the statement once and keeps it for the following rows.
  platform::SqliteStatement* statement(std::optional<platform::SqliteStatement>& slot, const char* sql);
  std::optional<std::int64_t> insert(platform::SqliteStatement* statement);

  platform::SqliteDatabase database_;
  std::optional<platform::SqliteStatement> insertStore_;
  std::optional<platform::SqliteStatement> insertCalendar_;
  std::optional<platform::SqliteStatement> insertEvent_;
  std::optional<platform::SqliteStatement> insertRecurrence_;
};

}  // namespace handset
