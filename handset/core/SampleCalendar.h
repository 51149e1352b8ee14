#pragma once

#include <string>

namespace handset {

// The handset's calendar database with a few calendars and events around the current day: a
// local store, an account store named by an account of the accounts list, a disabled store;
// calendar row 1 is the local store's default calendar. One-off and repeating events.
bool writeSampleCalendar(std::string& failure);

}  // namespace handset
