#pragma once

#include <string>
#include <string_view>

#include "shared/TimeOfDay.h"

// Times of day and their texts, in the local time zone on the Gregorian calendar. Instants are
// seconds since 1970 (platform::now()).

// Today at that time of day: now + (seconds − GetTimeElapsedForTheday(now)).
double GetDateFromInteger(int seconds);

// The instant written with the calendar format letters %a (short weekday), %b (short month),
// %e (day, blank-padded), %I (hour 01 to 12), %M (minute), %p (AM or PM) and %%; any other
// character stands for itself.
std::string FormatCalendarDate(double date, std::string_view format);

// "Today at  05:30 PM" (the time keeps its leading blank), "Tomorrow at  …", "Sat Mar  7 05:30 PM" or "Occurs in past":
// when the end of manual mode falls, as the row of the end time shows it (the words are localised).
std::string ManualEndTimeString(double endDate, double now);
