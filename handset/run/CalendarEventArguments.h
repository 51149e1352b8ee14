#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "handset/core/CalendarDatabaseWriter.h"
#include "handset/run/CalendarStore.h"

namespace handset {

// The event that `handset calendar add` makes, as given on its command line:
//   --title TEXT --calendar ID|TITLE --start "YYYY-MM-DD HH:MM[:SS]" --end "YYYY-MM-DD HH:MM[:SS]"
//   [--all-day (then --start and --end are days, --end the last day, by default the first)]
//   [--availability busy|free|tentative|unavailable] [--notes TEXT] [--location TEXT]
//   [--repeat daily|weekly|monthly|yearly [--interval N] [--count N] [--until DATE] [--specifier TEXT]]
// Dates are local (TZ). A specifier is what the calendar keeps, e.g. "D=0MO,0WE" (Mondays and
// Wednesdays), "D=+4TU" (fourth Tuesday), "M=15" (the 15th).
struct NewEvent {
  std::vector<std::string> directory;  // DIR when given
  std::string calendar;                // an id or a title
  EventRow event;                      // calendarId is filled in once the calendar is found
  std::optional<RecurrenceRow> rule;   // eventId is filled in once the event is written
};

// None, with `failure` saying what is wrong, for anything missing, unknown or out of range.
std::optional<NewEvent> parseNewEvent(const std::vector<std::string>& arguments, std::string& failure);

// The calendar an id or title names: ids match exactly, titles without regard to case. None,
// with `failure` saying why, when none or several match.
std::optional<CalendarEntry> findCalendar(const std::vector<CalendarEntry>& calendars, const std::string& wanted,
                                          std::string& failure);

// Names of the calendar database's codes, as people type them.
std::optional<std::int64_t> frequencyNamed(const std::string& name);
std::string frequencyName(std::int64_t frequency);
std::optional<std::int64_t> availabilityNamed(const std::string& name);
std::string availabilityName(std::int64_t availability);

}  // namespace handset
