#pragma once

#include <string>
#include <vector>

namespace handset {

// handset calendar list|add|remove: the calendars and events of the handset's calendar
// database, so that a person can make an event without writing SQL. It works on the files, so
// a handset need not be running; Hushwelld notices the change on its own.
int calendarCommand(const std::vector<std::string>& arguments);

}  // namespace handset
