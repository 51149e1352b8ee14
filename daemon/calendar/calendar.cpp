#include "daemon/calendar/calendar.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <vector>

#include "daemon/calendar/recurrence.h"
#include "daemon/events/BaseEvent.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/runtime/ValueDescription.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistValue.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "shared/Paths.h"

namespace {

// One second before the start of the last check that found the list current or rebuilt it;
// none before the first check and while calendar use is off.
std::optional<double> lastCalendarUpdateTime;
// The profile stamped on the events at the last rebuild.
int existingProfileInEvnets = 0;
// The last query gave up because another process held the database. Such a holder need not
// change the file, so the next run reads again instead of waiting for a change.
bool lastQueryWasBusy = false;
CalendarReaderActivity activity;

std::string formatReal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// A key of the calendars file as a calendar id: the whole key must be a decimal integer.
std::optional<std::int64_t> calendarIdFromKey(const std::string& key) {
  std::int64_t id = 0;
  const char* end = key.data() + key.size();
  auto [stop, error] = std::from_chars(key.data(), end, id);
  if (key.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return id;
}

// The keyword followed by LIKE's wildcard for any rest. The keyword's own "%", "_" and escape
// characters are escaped, so that they match only themselves.
std::string notesPrefixPattern(const std::string& keyword) {
  std::string pattern;
  pattern.reserve(keyword.size() + 2);
  for (char c : keyword) {
    if (c == '\\' || c == '%' || c == '_') {
      pattern += '\\';
    }
    pattern += c;
  }
  return pattern + "%";
}

// ?1 is now and ?2 the end of today (seconds since 2001); ?3 the notes pattern, when there is a
// keyword. The calendar condition holds only integers this reader formatted itself.
std::string queryText(const std::string& calendarCondition, bool hasKeyword) {
  std::string text =
      "select Event.ROWID as rowid, Event.start_date as start_date, Event.summary as summary, "
      "Event.end_date as end_date, Recurrence.frequency as frequency, Recurrence.interval as interval, "
      "Recurrence.count as count, Recurrence.end_date as Recend_date, Recurrence.specifier as specifier "
      "from Event left outer join Recurrence on Event.ROWID = Recurrence.event_id "
      "where Event.availability = 0 and Event.start_date <= ?2";
  if (hasKeyword) {
    text += " and (Event.description is null or Event.description not like ?3 escape '\\')";
  }
  text += " and " + calendarCondition;
  text +=
      " and ((Event.end_date > ?1 and Recurrence.frequency is null)"
      " or (Recurrence.end_date = 0 or Recurrence.end_date > ?1))";
  return text;
}

CalendarRow readRow(const platform::SqliteStatement& statement) {
  CalendarRow row;
  row.rowid = statement.integerFor("rowid").value_or(0);
  row.start = statement.integerFor("start_date").value_or(0);
  row.end = statement.integerFor("end_date").value_or(0);
  row.summary = statement.textFor("summary");
  row.frequency = statement.integerFor("frequency").value_or(0);
  row.interval = statement.integerFor("interval").value_or(0);
  row.count = statement.integerFor("count").value_or(0);
  row.recEnd = statement.integerFor("Recend_date").value_or(0);
  row.specifier = statement.textFor("specifier");
  return row;
}

void rebuild() {
  scheduleInfo& list = scheduleInfo::CalendarInstance();
  existingProfileInEvnets = configManager::CalendarProfile();
  list.Clear();
  calendar::ReadCalendar();
  list.Sort();
}

// Whether either file changed since the last check, or the last query was kept out.
bool isRebuildRequired(double lastUpdate) {
  auto databaseTime = calendar::GetLastModifiedDateTime(CalendarDatabasePath);
  if (!databaseTime) {
    logger::Log("error getting attributes of sqlite db", logger::Error);
  } else {
    logger::Log(" checking calendar last update time dateUntilChangesWereDone:" + DescribeDate(lastUpdate) +
                    ", CurrentCalendarDBLastModDate:" + DescribeDate(*databaseTime),
                logger::Info);
    if (*databaseTime > lastUpdate) {
      logger::Log("update calendar requird due to change in calendar db", logger::Info);
      return true;
    }
  }
  auto calendarsTime = calendar::GetLastModifiedDateTime(CalendarsFilePath);
  if (calendarsTime && *calendarsTime > lastUpdate) {
    logger::Log("update calendar requird due to change in calendar setting", logger::Info);
    return true;
  }
  if (lastQueryWasBusy) {
    logger::Log("update calendar required: the last query found the db busy", logger::Info);
    return true;
  }
  return false;
}

}  // namespace

void calendar::Refresh() { UpdateCalendarListIfRequired(); }

void calendar::RebuildCalendarList() {
  if (!configManager::CalendarEnabled()) {
    scheduleInfo::CalendarInstance().Clear();
    return;
  }
  rebuild();
}

void calendar::UpdateCalendarListIfRequired() {
  if (!configManager::CalendarEnabled()) {
    scheduleInfo::CalendarInstance().Clear();
    lastCalendarUpdateTime.reset();
    return;
  }
  double now = platform::now();
  bool isRequired = true;
  if (!lastCalendarUpdateTime) {
    logger::Log("update calendar requird cause initliazing it first time", logger::Info);
  } else {
    isRequired = isRebuildRequired(*lastCalendarUpdateTime);
  }
  if (isRequired) {
    rebuild();
  } else {
    int profile = configManager::CalendarProfile();
    if (profile != existingProfileInEvnets) {
      existingProfileInEvnets = profile;
      scheduleInfo::CalendarInstance().ApplyProfileToAllEveents(profile);
    }
  }
  lastCalendarUpdateTime = now - 1;
}

std::optional<double> calendar::GetLastModifiedDateTime(const std::string& path) {
  ++activity.fileAttributeReads;
  return platform::modificationTime(platform::handsetPath(path));
}

std::optional<std::string> calendar::GetActiveCalendarFormattedString() {
  auto calendars = configManager::GetActiveCalendarList();
  if (!calendars) {
    return std::nullopt;
  }
  std::vector<std::int64_t> ids;
  for (const auto& [key, value] : calendars->entries()) {
    auto id = calendarIdFromKey(key);
    if (id && std::find(ids.begin(), ids.end(), *id) == ids.end()) {
      ids.push_back(*id);
    }
  }
  if (ids.empty()) {
    return std::nullopt;
  }
  std::string condition = "(";
  for (std::int64_t id : ids) {
    condition += (condition.size() > 1 ? " or " : "") + std::string("Event.calendar_id = ") + std::to_string(id);
  }
  return condition + ")";
}

void calendar::ReadCalendar() {
  lastQueryWasBusy = false;
  ++activity.databaseOpens;
  auto database =
      platform::SqliteDatabase::open(platform::handsetPath(CalendarDatabasePath), platform::SqliteOpenMode::ReadOnly);
  if (!database) {
    logger::Log("Could not open db.", logger::Error);
    return;
  }
  double now = platform::now();
  platform::LocalTime today = platform::localTime(now);
  double endOfToday = platform::makeLocalTime(today.year, today.month, today.day, 23, 59, 59);
  double nowInSeconds = now - platform::SecondsFrom1970To2001;
  double endOfTodayInSeconds = endOfToday - platform::SecondsFrom1970To2001;
  logger::Log("now time " + formatReal(nowInSeconds) + ", todayAtEODInt " + formatReal(endOfTodayInSeconds),
              logger::Info);
  auto calendarCondition = GetActiveCalendarFormattedString();
  if (!calendarCondition) {
    return;
  }
  // An empty keyword would make every event with notes look marked; it counts as no keyword.
  auto keyword = configManager::GetSilentStringKeyword();
  bool hasKeyword = keyword && !keyword->empty();
  std::string query = queryText(*calendarCondition, hasKeyword);
  ++activity.queries;
  auto prepared = database->prepare(query);
  logger::Log("completed query calendar db " + query, logger::Info);
  if (!prepared.statement) {
    lastQueryWasBusy = prepared.result == platform::SqliteResult::Busy;
    return;
  }
  platform::SqliteStatement& statement = *prepared.statement;
  (void)statement.bindReal(1, nowInSeconds);
  (void)statement.bindReal(2, endOfTodayInSeconds);
  if (hasKeyword) {
    (void)statement.bindText(3, notesPrefixPattern(*keyword));
  }
  platform::SqliteStep step = statement.step();
  for (; step == platform::SqliteStep::Row; step = statement.step()) {
    ++activity.rowsRead;
    (void)ProcessRow(readRow(statement), now, nowInSeconds, endOfToday);
  }
  lastQueryWasBusy = step == platform::SqliteStep::Busy;
  if (step != platform::SqliteStep::Done) {
    // A query that failed part of the way gives no rows: half a day's events would silence some
    // meetings and not others until the next rebuild. A locked database is normal life, and the
    // error log is what the owner uploads: this is no error.
    logger::Log("calendar query failed part of the way; no events taken", logger::Info);
    scheduleInfo::CalendarInstance().Clear();
  }
}

void calendar::AddToSilentDay(double start, double end, const std::string& name, int eventId) {
  scheduleInfo::CalendarInstance().AddObject(
      std::make_unique<BaseEvent>(start, end, name, eventId, existingProfileInEvnets, true));
}

const CalendarReaderActivity& calendar::Activity() { return activity; }
