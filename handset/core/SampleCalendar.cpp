/*
 * Writes the calendar database of a freshly laid-out handset. writeSampleCalendar makes the
 * database's directory and opens a CalendarDatabaseWriter. Inside one transaction it adds three
 * stores, five calendars under them and eight events, some with repeat rules. Event days come from
 * the current local day through Today, so the sample sits near the present whenever the handset is
 * laid out. Each store's id feeds its calendars, and each calendar's id feeds its events.
 */
#include "handset/core/SampleCalendar.h"

#include <cstdlib>

#include "handset/core/CalendarDatabaseWriter.h"
#include "handset/core/LayoutFiles.h"
#include "handset/core/SampleAccounts.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistValue.h"
#include "shared/Paths.h"

namespace handset {
namespace {

// A calendar day in local time.
struct Day {
  int year;
  int month;
  int day;
};

// Days around today, so that the handset's calendar always has something on.
class Today {
 public:
  // The current time is read once, so every sample day is relative to the same moment.
  Today() : today_(platform::localTime(platform::now())) {}

  Day plusDays(int days) const { return normalised(today_.year, today_.month, today_.day + days); }
  Day monthDay(int monthsAhead, int day) const { return normalised(today_.year, today_.month + monthsAhead, day); }
  // The nth given weekday (1 = Sunday) of a month.
  Day nthWeekday(int monthsAhead, int nth, int weekday) const {
    Day first = monthDay(monthsAhead, 1);
    int firstWeekday = platform::localTime(platform::makeLocalTime(first.year, first.month, 1, 12, 0, 0)).weekday;
    // Example: the month starts on a Thursday (5) and the 4th Tuesday (3) is wanted. (3 - 5 + 7) %
    // 7 is 5, so the first Tuesday is the 6th, and adding 21 gives the 27th.
    return {first.year, first.month, 1 + (weekday - firstWeekday + 7) % 7 + 7 * (nth - 1)};
  }

 private:
  static Day normalised(int year, int month, int day) {
    // The round trip through makeLocalTime and localTime turns a day or month past its range, such
    // as day 0 or month 13, into the calendar day it lands on. Using noon keeps a daylight-saving
    // shift from moving the result to another day.
    platform::LocalTime noon = platform::localTime(platform::makeLocalTime(year, month, day, 12, 0, 0));
    return {noon.year, noon.month, noon.day};
  }

  platform::LocalTime today_;
};

// Seconds since 2001, as the database keeps dates.
double databaseDate(const Day& day, int hour, int minute) {
  // The database counts from 2001, so the 1970-to-2001 offset is taken off the local time's
  // seconds.
  return platform::makeLocalTime(day.year, day.month, day.day, hour, minute, 0) - platform::SecondsFrom1970To2001;
}

std::optional<std::string> timeZoneName() {
  const char* zone = std::getenv("TZ");
  if (zone == nullptr || *zone == '\0') {
    return std::nullopt;
  }
  // A leading ':' in TZ is dropped, so ":Zone" gives "Zone".
  return std::string(*zone == ':' ? zone + 1 : zone);
}

struct SampleEvent {
  std::int64_t calendarId;
  const char* summary;
  const char* notes;
  Day day;
  int startHour;
  int startMinute;
  int durationMinutes;
  bool isAllDay = false;
  std::int64_t availability = AvailabilityBusy;
  // A rule when frequency is not 0.
  std::int64_t frequency = 0;
  std::int64_t interval = 1;
  std::int64_t count = 0;
  const char* specifier = nullptr;
};

struct SampleCalendars {
  std::int64_t defaultCalendar;
  std::int64_t home;
  std::int64_t work;
  std::int64_t offsites;
  std::int64_t archive;
};

bool addEvent(CalendarDatabaseWriter& writer, const SampleEvent& sample) {
  EventRow event;
  event.calendarId = sample.calendarId;
  event.summary = sample.summary;
  if (sample.notes != nullptr) {
    event.description = sample.notes;
  }
  event.startDate = databaseDate(sample.day, sample.startHour, sample.startMinute);
  // The duration is added as minutes past the start: 9:30 plus 15 gives minute 45. A whole day of
  // 1440 minutes from 0:00 ends at the next midnight.
  event.endDate = databaseDate(sample.day, sample.startHour, sample.startMinute + sample.durationMinutes);
  // All-day events are stored with the "_float" zone; timed ones get TZ's name, or none when TZ is
  // unset.
  event.startTimeZone = sample.isAllDay ? std::optional<std::string>("_float") : timeZoneName();
  event.isAllDay = sample.isAllDay;
  event.availability = sample.availability;
  auto eventId = writer.addEvent(event);
  if (!eventId) {
    return false;
  }
  if (sample.frequency == 0) {
    return true;
  }
  // The rule is written after its event because it refers to the event's new id. The specifier is
  // set only when the sample gives one.
  RecurrenceRow rule{*eventId, sample.frequency, sample.interval, sample.count, 0, std::nullopt};
  if (sample.specifier != nullptr) {
    rule.specifier = sample.specifier;
  }
  return writer.addRecurrence(rule).has_value();
}

bool addEvents(CalendarDatabaseWriter& writer, const SampleCalendars& calendar) {
  constexpr int Tuesday = 3;
  constexpr int WholeDay = 24 * 60;
  Today today;
  // The days are relative to today. The standup started two weeks ago and repeats on weekdays. The
  // run started three days ago with 10 repeats. The quarterly review falls on the 4th Tuesday
  // three months back and repeats every 3 months.
  const SampleEvent events[] = {
      {calendar.defaultCalendar, "Mum's birthday", nullptr, today.plusDays(12), 0, 0, WholeDay, true, AvailabilityFree,
       RecurrenceYearly},
      {calendar.home, "Dentist", "Bring the insurance card", today.plusDays(0), 14, 0, 60},
      {calendar.home, "Morning run", nullptr, today.plusDays(-3), 6, 30, 45, false, AvailabilityBusy, RecurrenceDaily,
       1, 10},
      {calendar.work, "Team standup", "Dial-in: see the invitation", today.plusDays(-14), 9, 30, 15, false,
       AvailabilityBusy, RecurrenceWeekly, 1, 0, "D=0MO,0TU,0WE,0TH,0FR"},
      {calendar.work, "Lunch with Sam", nullptr, today.plusDays(1), 12, 30, 60, false, AvailabilityFree},
      {calendar.work, "Quarterly review", nullptr, today.nthWeekday(-3, 4, Tuesday), 15, 0, 60, false, AvailabilityBusy,
       RecurrenceMonthly, 3, 0, "D=+4TU"},
      {calendar.offsites, "Planning day", nullptr, today.monthDay(-1, 15), 0, 0, WholeDay, true, AvailabilityBusy,
       RecurrenceMonthly, 1, 0, "M=15"},
      {calendar.archive, "Old project sync", nullptr, today.plusDays(0), 10, 0, 60},
  };
  for (const SampleEvent& sample : events) {
    // The first failed event stops the rest, and writeSampleCalendar then does not commit.
    if (!addEvent(writer, sample)) {
      return false;
    }
  }
  return true;
}

bool addSampleRows(CalendarDatabaseWriter& writer) {
  auto local = writer.addStore({"Default", std::nullopt, 0, 0});
  auto account = writer.addStore({WorkAccount.displayName, WorkAccount.identifier, 0, 2});
  auto retired = writer.addStore({RetiredAccount.displayName, RetiredAccount.identifier, 1, 2});
  // Calendars need the stores' ids, so all three stores come first and any missing one ends the
  // layout.
  if (!local || !account || !retired) {
    return false;
  }
  // Row 1 must be the local store's default calendar: it is added first.
  auto defaultCalendar = writer.addCalendar({*local, "Calendar", "#F64F00", 0});
  auto home = writer.addCalendar({*local, "Home", "#44A703", 1});
  auto work = writer.addCalendar({*account, "Work", "#1BADF8", 0});
  auto offsites = writer.addCalendar({*account, "Team Offsites and Planning Days", "#CC73E1", 1});
  auto archive = writer.addCalendar({*retired, "Archive", "#A2845E", 0});
  if (!defaultCalendar || !home || !work || !offsites || !archive) {
    return false;
  }
  return addEvents(writer, {*defaultCalendar, *home, *work, *offsites, *archive});
}

}  // namespace

bool writeSampleCalendar(std::string& failure) {
  if (!makeHandsetDirectory(platform::parentDirectory(CalendarDatabasePath), failure)) {
    return false;
  }
  auto writer = CalendarDatabaseWriter::create(platform::handsetPath(CalendarDatabasePath));
  // One transaction for all rows: the file is complete or the layout fails.
  if (!writer || !writer->begin() || !addSampleRows(*writer) || !writer->commit()) {
    failure = std::string("could not write the calendar database ") + CalendarDatabasePath;
    return false;
  }
  return true;
}

}  // namespace handset
