/*
 * Reads the handset's calendar database for listing and deletes single events. open refuses to
 * create a missing database file. calendars and events each run one fixed query and turn its rows
 * into entries; events also converts dates from the database's 2001-based seconds to Unix seconds
 * and attaches any recurrence rule found by a left join. removeEvent first confirms the event
 * exists, then deletes its dependent rows and the event row inside one transaction.
 */
#include "handset/run/CalendarStore.h"

#include "platform/HandsetRoot.h"
#include "platform/PlistValue.h"
#include "shared/Paths.h"

namespace handset {
namespace {

using platform::SqliteStep;

// The left join keeps calendars whose store row is missing. Their store then shows as "(no
// store)".
constexpr const char* CalendarsSql =
    "select Calendar.ROWID as id, Calendar.title as title, Store.name as store from Calendar"
    " left join Store on Store.ROWID = Calendar.store_id order by Calendar.ROWID";
constexpr const char* EventsSql =
    "select Event.ROWID as id, Event.calendar_id as calendar_id, Event.summary as summary,"
    " Event.description as notes, Event.start_date as start_date, Event.end_date as end_date,"
    " Event.all_day as all_day, Event.availability as availability, Recurrence.frequency as frequency,"
    " Recurrence.interval as interval, Recurrence.count as count, Recurrence.end_date as rule_end,"
    " Recurrence.specifier as specifier from Event left join Recurrence on Recurrence.event_id = Event.ROWID"
    " order by Event.calendar_id, Event.start_date, Event.ROWID";
// Used only to tell "no such event" apart from a failed delete.
constexpr const char* FindEventSql = "select ROWID as id from Event where ROWID = ?1";
// Rows that refer to the event are deleted first and the Event row last. All of them run inside
// one transaction in removeEvent.
constexpr const char* DeleteSqls[] = {"delete from Recurrence where event_id = ?1",
                                      "delete from ExceptionDate where event_id = ?1",
                                      "delete from Alarm where event_id = ?1",
                                      "delete from Attendee where event_id = ?1", "delete from Event where ROWID = ?1"};

// The reverse of the shift used when writing: database seconds plus the gap between 1970 and 2001.
double unixDate(double sinceReferenceDate) { return sinceReferenceDate + platform::SecondsFrom1970To2001; }

// Missing columns get fallbacks: id 0, "(untitled)", dates at the epoch, busy availability. One
// odd row therefore still lists.
EventEntry eventFrom(const platform::SqliteStatement& row) {
  EventEntry event;
  event.id = row.integerFor("id").value_or(0);
  event.calendarId = row.integerFor("calendar_id").value_or(0);
  event.summary = row.textFor("summary").value_or("(untitled)");
  event.notes = row.textFor("notes");
  event.start = unixDate(row.realFor("start_date").value_or(0));
  event.end = unixDate(row.realFor("end_date").value_or(0));
  event.isAllDay = row.integerFor("all_day").value_or(0) != 0;
  event.availability = row.integerFor("availability").value_or(AvailabilityBusy);
  // The left join gives a null frequency for events without a Recurrence row, and only those
  // events are left without a rule.
  if (auto frequency = row.integerFor("frequency")) {
    // A rule end of 0 stays 0 instead of being converted, so "no end" is not turned into a 2001
    // date.
    double ruleEnd = row.realFor("rule_end").value_or(0);
    event.rule = RecurrenceRow{event.id,
                               *frequency,
                               row.integerFor("interval").value_or(1),
                               row.integerFor("count").value_or(0),
                               ruleEnd != 0 ? unixDate(ruleEnd) : 0,
                               row.textFor("specifier")};
  }
  return event;
}

}  // namespace

std::string calendarDatabaseFile() { return platform::handsetPath(CalendarDatabasePath); }

// A read-only open fails on a missing file. Only when it succeeds is the database opened again in
// the requested mode.
std::optional<CalendarStore> CalendarStore::open(platform::SqliteOpenMode mode) {
  std::string path = calendarDatabaseFile();
  // ReadWriteCreate would make a missing database; an edit needs the handset's own.
  if (!platform::SqliteDatabase::open(path, platform::SqliteOpenMode::ReadOnly)) {
    return std::nullopt;
  }
  auto database = platform::SqliteDatabase::open(path, mode);
  if (!database) {
    return std::nullopt;
  }
  return CalendarStore(std::move(*database));
}

std::optional<std::vector<CalendarEntry>> CalendarStore::calendars() {
  auto prepared = database_.prepare(CalendarsSql);
  if (!prepared.statement) {
    return std::nullopt;
  }
  std::vector<CalendarEntry> entries;
  SqliteStep step;
  // Rows are collected while the step returns Row. Anything other than Done afterwards means the
  // read broke off, and the partial list is dropped.
  while ((step = prepared.statement->step()) == SqliteStep::Row) {
    entries.push_back({prepared.statement->integerFor("id").value_or(0),
                       prepared.statement->textFor("title").value_or("(untitled)"),
                       prepared.statement->textFor("store").value_or("(no store)")});
  }
  return step == SqliteStep::Done ? std::optional(entries) : std::nullopt;
}

std::optional<std::vector<EventEntry>> CalendarStore::events() {
  auto prepared = database_.prepare(EventsSql);
  if (!prepared.statement) {
    return std::nullopt;
  }
  std::vector<EventEntry> entries;
  SqliteStep step;
  while ((step = prepared.statement->step()) == SqliteStep::Row) {
    entries.push_back(eventFrom(*prepared.statement));
  }
  return step == SqliteStep::Done ? std::optional(entries) : std::nullopt;
}

// True only when the statement prepared, bound the id as ?1 and ran to completion.
bool CalendarStore::deleteRows(const char* sql, std::int64_t eventId) {
  auto prepared = database_.prepare(sql);
  return prepared.statement && prepared.statement->bindInteger(1, eventId) &&
         prepared.statement->step() == SqliteStep::Done;
}

// isFound is set once the lookup has run. A false return with isFound true means the database
// refused the deletion.
bool CalendarStore::removeEvent(std::int64_t eventId, bool& isFound) {
  auto find = database_.prepare(FindEventSql);
  if (!find.statement || !find.statement->bindInteger(1, eventId)) {
    return false;
  }
  SqliteStep found = find.statement->step();
  isFound = found == SqliteStep::Row;
  // The lookup statement is finished before the transaction, so no open read statement remains
  // while rows are deleted.
  find.statement.reset();
  if (!isFound) {
    return false;
  }
  // "begin immediate" takes the write lock at once. A busy database therefore fails here, before
  // anything has been deleted.
  if (database_.exec("begin immediate") != platform::SqliteResult::Ok) {
    return false;
  }
  // The first failing delete rolls everything back, so an event is never left half removed.
  for (const char* sql : DeleteSqls) {
    if (!deleteRows(sql, eventId)) {
      (void)database_.exec("rollback");
      return false;
    }
  }
  return database_.exec("commit") == platform::SqliteResult::Ok;
}

}  // namespace handset
