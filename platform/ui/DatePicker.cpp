/*
 * Holds a date as seconds; a wheel turn splits it into local fields, changes one and rebuilds it
 * with makeLocalTime, which carries a day past the month into the next one. fieldTexts uses the
 * same split, showing the minute rounded down to the interval and the hour on a 12-hour clock.
 */
#include "platform/ui/DatePicker.h"

#include <cmath>
#include <cstdio>

#include "platform/Clock.h"

namespace ui {
namespace {

// Unlike %, gives a result in 0 to modulus - 1 for negatives: floorMod(-1, 24) is 23.
int floorMod(int value, int modulus) { return ((value % modulus) + modulus) % modulus; }

// A date far outside any calendar (or not a number) shows and moves as 1970.
double usableDate(double date) { return std::isfinite(date) && std::fabs(date) < 1e11 ? date : 0; }

constexpr const char* WeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

void DatePicker::setMinuteInterval(int interval) {
  // 7 fails since 60 % 7 is 4; 0 and negatives fail before the modulo, so it never divides by
  // zero.
  if (interval >= 1 && interval <= 30 && 60 % interval == 0) {
    minuteInterval_ = interval;
  }
}

std::vector<DatePicker::Field> DatePicker::fields() const {
  if (mode_ == DatePickerMode::Time) {
    return {Field::Hour, Field::Minute, Field::Meridiem};
  }
  return {Field::Day, Field::Hour, Field::Minute, Field::Meridiem};
}

void DatePicker::step(Field field, int entries) {
  if (entries == 0) {
    return;
  }
  platform::LocalTime shown = platform::localTime(usableDate(date_));
  int day = shown.day;
  int hour = shown.hour;
  // Turning starts from the shown entry: 52 with interval 5 becomes 50.
  int minute = shown.minute - shown.minute % minuteInterval_;
  // Large turns wrap the same as small ones; the day wheel is kept within a century.
  entries = entries % 36500;
  switch (field) {
    case Field::Day:
      day += entries;
      break;
    case Field::Hour:
      hour = floorMod(hour + entries, 24);
      break;
    case Field::Minute:
      // 50 + 2 * 5 = 60 wraps to 0 while the hour stays.
      minute = floorMod(minute + entries * minuteInterval_, 60);
      break;
    case Field::Meridiem:
      // Moves twelve hours within the day: 23 becomes 11.
      hour = floorMod(hour + 12 * entries, 24);
      break;
  }
  // Seconds go to zero on every turn.
  date_ = platform::makeLocalTime(shown.year, shown.month, day, hour, minute, 0);
  if (onValueChanged) {
    // When a shared_ptr owns the picker this holds it through the handler; otherwise lock gives
    // null and nothing is held.
    auto keepAlive = weak_from_this().lock();
    // A copy: the handler may give the picker a new handler while it runs.
    auto handler = onValueChanged;
    handler(*this);
  }
}

std::vector<std::string> DatePicker::fieldTexts() const {
  platform::LocalTime shown = platform::localTime(usableDate(date_));
  int minute = shown.minute - shown.minute % minuteInterval_;
  // Hour 0 shows as 12 and 13 as 1.
  int hour12 = shown.hour % 12 == 0 ? 12 : shown.hour % 12;
  char hourText[8];
  char minuteText[8];
  std::snprintf(hourText, sizeof hourText, "%02d", hour12);
  std::snprintf(minuteText, sizeof minuteText, "%02d", minute);
  std::vector<std::string> texts;
  if (mode_ == DatePickerMode::DateAndTime) {
    char dayText[32];
    // The offsets turn the 1-based month into an index: June, 6, picks MonthNames[5].
    std::snprintf(dayText, sizeof dayText, "%s %s %d", WeekdayNames[(shown.weekday + 6) % 7],
                  MonthNames[(shown.month + 11) % 12], shown.day);
    texts.emplace_back(dayText);
  }
  texts.emplace_back(hourText);
  texts.emplace_back(minuteText);
  texts.emplace_back(shown.hour < 12 ? "AM" : "PM");
  return texts;
}

}  // namespace ui
