/*
 * Runs `handset calendar`. calendarCommand checks the action and its argument count and finds the
 * handset directory. It then lists the calendars with their events, adds one event with any repeat
 * rule, or removes an event by its number. Reading goes through CalendarStore and adding through
 * CalendarDatabaseWriter, both on calendarDatabaseFile(). Usage mistakes exit with 2 and other
 * failures with 1.
 */
#include "handset/run/CalendarCommand.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "handset/run/CalendarEventArguments.h"
#include "handset/run/CalendarStore.h"
#include "handset/run/HandsetDirectory.h"
#include "platform/Clock.h"

namespace handset {
namespace {

constexpr const char* Usage =
    "handset calendar list [DIR] | add [DIR] --title T --calendar C --start S --end E [...] | remove EVENT [DIR]";

int report(const std::string& message, int status = 1) {
  std::cerr << "handset calendar: " << message << "\n";
  return status;
}

// isDay prints only the date; otherwise the minutes are shown and the seconds dropped.
std::string localText(double date, bool isDay) {
  platform::LocalTime time = platform::localTime(date);
  char text[32];
  if (isDay) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute);
  }
  return text;
}

std::string describeRule(const RecurrenceRow& rule) {
  std::string text = "repeats " + frequencyName(rule.frequency);
  // An interval of 1, a count of 0, an end date of 0 and a missing specifier each add nothing to
  // the text.
  if (rule.interval > 1) {
    text += ", every " + std::to_string(rule.interval);
  }
  if (rule.count > 0) {
    text += ", " + std::to_string(rule.count) + " times";
  }
  if (rule.endDate != 0) {
    text += ", until " + localText(rule.endDate, false);
  }
  if (rule.specifier) {
    text += ", on " + *rule.specifier;
  }
  return text;
}

std::string describeEvent(const EventEntry& event) {
  std::string when = localText(event.start, false) + " to " + localText(event.end, false);
  if (event.isAllDay) {
    // The end of an all-day event is the midnight after its last day.
    std::string first = localText(event.start, true);
    // Start is midnight of day D and end is midnight of D+1. Taking 12 hours off the end lands on
    // D, so a one-day event prints a single day, even across a daylight-saving change.
    std::string last = localText(event.end - 12 * 3600, true);
    when = (first == last ? first : first + " to " + last) + " all day";
  }
  std::string text = "  event " + std::to_string(event.id) + ": " + event.summary + "; " + when + "; " +
                     availabilityName(event.availability);
  if (event.rule) {
    text += "; " + describeRule(*event.rule);
  }
  if (event.notes) {
    text += "; notes: " + *event.notes;
  }
  return text;
}

int listCalendar(CalendarStore& store) {
  auto calendars = store.calendars();
  auto events = store.events();
  if (!calendars || !events) {
    return report("could not read the calendar database " + calendarDatabaseFile());
  }
  // Events are printed under their calendar, so an event whose calendar is not in the list is not
  // shown.
  for (const CalendarEntry& calendar : *calendars) {
    std::cout << "calendar " << calendar.id << ": " << calendar.title << " (" << calendar.store << ")\n";
    for (const EventEntry& event : *events) {
      if (event.calendarId == calendar.id) {
        std::cout << describeEvent(event) << "\n";
      }
    }
  }
  return 0;
}

int addEvent(NewEvent& added) {
  // The database is read only to resolve --calendar, by id or title, before anything is written.
  auto store = CalendarStore::open(platform::SqliteOpenMode::ReadOnly);
  auto calendars = store ? store->calendars() : std::nullopt;
  if (!calendars) {
    return report("could not read the calendar database " + calendarDatabaseFile());
  }
  std::string failure;
  auto calendar = findCalendar(*calendars, added.calendar, failure);
  if (!calendar) {
    return report(failure);
  }
  added.event.calendarId = calendar->id;
  auto writer = CalendarDatabaseWriter::open(calendarDatabaseFile());
  // The event and its rule are written together or not at all.
  if (!writer || !writer->begin()) {
    return report("could not write the calendar database " + calendarDatabaseFile());
  }
  auto eventId = writer->addEvent(added.event);
  // The rule needs the new event's id, which is known only after addEvent.
  if (eventId && added.rule) {
    added.rule->eventId = *eventId;
  }
  // Any failure, a failed commit included, is rolled back explicitly. The rollback's own result is
  // ignored, because the error is reported anyway.
  if (!eventId || (added.rule && !writer->addRecurrence(*added.rule)) || !writer->commit()) {
    (void)writer->exec("rollback");
    return report("could not write the event into " + calendarDatabaseFile());
  }
  std::cout << "handset calendar: added event " << *eventId << " (" << *added.event.summary << ") to calendar "
            << calendar->id << " (" << calendar->title << ")\n";
  return 0;
}

int removeEvent(const std::string& text) {
  char* end = nullptr;
  long long eventId = std::strtoll(text.c_str(), &end, 10);
  // strtoll must consume the whole text: "12x" stops at 'x' and is refused, as are "", 0 and
  // negative numbers.
  if (text.empty() || *end != '\0' || eventId < 1) {
    return report("remove wants an event's number, as handset calendar list shows it", 2);
  }
  auto store = CalendarStore::open(platform::SqliteOpenMode::ReadWriteCreate);
  if (!store) {
    return report("could not open the calendar database " + calendarDatabaseFile());
  }
  bool isFound = false;
  if (!store->removeEvent(eventId, isFound)) {
    // isFound tells a missing event apart from a removal that failed.
    return report(isFound ? "could not remove event " + text : "there is no event " + text);
  }
  std::cout << "handset calendar: removed event " << eventId << "\n";
  return 0;
}

}  // namespace

int calendarCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    return report(std::string("usage: ") + Usage, 2);
  }
  const std::string& action = arguments[0];
  std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  std::string failure;
  std::optional<NewEvent> added;
  std::vector<std::string> directory;
  // list takes at most DIR, remove takes EVENT and then at most DIR, and add gets its DIR from
  // parseNewEvent.
  if (action == "list" && rest.size() <= 1) {
    directory = rest;
  } else if (action == "remove" && (rest.size() == 1 || rest.size() == 2)) {
    directory.assign(rest.begin() + 1, rest.end());
  } else if (action == "add") {
    added = parseNewEvent(rest, failure);
    if (!added) {
      return report(failure, 2);
    }
    directory = added->directory;
  } else {
    return report(std::string("usage: ") + Usage, 2);
  }
  if (!findHandset(directory, 0, "handset calendar " + action + " DIR", failure)) {
    return report(failure);
  }
  if (action == "add") {
    return addEvent(*added);
  }
  if (action == "remove") {
    // rest[0] exists, because remove was accepted only with one or two arguments.
    return removeEvent(rest[0]);
  }
  // Only list reaches this point, and it opens the store read-only.
  auto store = CalendarStore::open(platform::SqliteOpenMode::ReadOnly);
  if (!store) {
    return report("could not open the calendar database " + calendarDatabaseFile());
  }
  return listCalendar(*store);
}

}  // namespace handset
