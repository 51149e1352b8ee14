#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

enum class DatePickerMode { Time, DateAndTime };

// A date picker with wheels the person turns. Dates are seconds since 1970, read and shown in
// the system's time zone. setDate from code tells nobody; a turn of a wheel (step) sets the
// seconds to zero and tells onValueChanged.
class DatePicker : public View {
 public:
  // The wheels, left to right; the time picker has no day wheel.
  enum class Field { Day, Hour, Minute, Meridiem };

  DatePicker() = default;
  explicit DatePicker(Rect frame) : View(frame) {}

  DatePickerMode datePickerMode() const { return mode_; }
  void setDatePickerMode(DatePickerMode mode) { mode_ = mode; }

  // Minutes between the entries of the minute wheel: 1 to 30 and a divisor of 60; any other
  // value leaves the interval as it was.
  int minuteInterval() const { return minuteInterval_; }
  void setMinuteInterval(int interval);

  double date() const { return date_; }
  void setDate(double unixSeconds, Animated animated = Animated::No) { date_ = unixSeconds; }

  std::vector<Field> fields() const;
  // Turns a wheel by a number of entries. Wheels wrap around without moving the wheels beside
  // them, as a handset's wheels do: the minute wheel moves in steps of the interval from the
  // shown entry, the hour wheel stays within the day, the day wheel keeps the time of day.
  void step(Field field, int entries);
  // The entry each wheel shows, for example {"Tue Jun 18", "05", "30", "PM"}.
  std::vector<std::string> fieldTexts() const;

  std::function<void(DatePicker&)> onValueChanged;

 private:
  DatePickerMode mode_ = DatePickerMode::DateAndTime;
  int minuteInterval_ = 1;
  double date_ = 0;
};

}  // namespace ui
