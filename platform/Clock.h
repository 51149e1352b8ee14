#pragma once

#include <optional>
#include <string>

namespace platform {

// "Now" as seconds since 1970-01-01 UTC, with fractions. Library code asks this clock, so tests
// can pin it; whole processes under test are moved in time with faketime instead.
double now();
// Pins "now" to a fixed value (tests only); none returns to the system clock.
void setFakeNow(std::optional<double> unixSeconds);
// Moves a pinned clock forward.
void advanceFakeNow(double seconds);

// A point in time broken down on the Gregorian calendar in the system time zone (TZ).
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 5;  // 1 = Sunday to 7 = Saturday
  long utcOffsetSeconds = 0;
};

LocalTime localTime(double unixSeconds);

// The instant of a local wall-clock time. Fields out of range are normalised (day 32 is the
// first of the next month). A time that a daylight-saving change skips maps to the first moment
// after the gap; a time that happens twice maps to the first of the two.
double makeLocalTime(int year, int month, int day, int hour, int minute, int second);

// The first moment of the local day that holds the instant: its midnight, or the end of the gap
// when daylight saving skips that midnight. Asked at every decision, so the last answer is kept
// for as long as the zone, the date and the offset in force stay the same.
double startOfLocalDay(double unixSeconds);

// "YYYY-MM-DD HH:MM:SS +HHMM" in the system time zone.
std::string formatLocalTime(double unixSeconds);

}  // namespace platform
