#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the calendar reader has done since the process started; tests and benchmarks read it to
// see that a run between rebuilds does no more than two file-attribute reads.
struct CalendarReaderActivity {
  std::uint64_t fileAttributeReads = 0;
  std::uint64_t databaseOpens = 0;
  std::uint64_t queries = 0;
  std::uint64_t rowsRead = 0;
};

// Keeps the calendar list filled with today's events of the calendars the user picked. The list
// is rebuilt only when the calendar database or the calendars file changed since the last check;
// between rebuilds a run only re-stamps the events when the user picked another calendar profile.
class calendar {
 public:
  // Brings the calendar list up to date; the scheduler calls it at each decision.
  static void Refresh();
  static void UpdateCalendarListIfRequired();
  // Builds the list afresh for the present moment whether or not anything changed; empties it
  // while calendar events are not used. For readers that ask about another moment than the last.
  static void RebuildCalendarList();
  // The modification time (seconds since 1970) of a handset file, or none when its attributes
  // cannot be read.
  static std::optional<double> GetLastModifiedDateTime(const std::string& path);
  // The query's condition on the calendars to read, or none when no calendar is picked. Only
  // keys of the calendars file that are decimal integers count.
  static std::optional<std::string> GetActiveCalendarFormattedString();
  // Queries the calendar database and adds today's events to the calendar list.
  static void ReadCalendar();
  static void AddToSilentDay(double start, double end, const std::string& name, int eventId);

  static const CalendarReaderActivity& Activity();
};
