/*
 * Converts between seconds since local midnight and instants, and renders instants as display text
 * in local time. GetDateFromInteger shifts now by the gap between the wanted and the current time
 * of day. FormatCalendarDate expands a small set of % letters by hand from platform::localTime.
 * ManualEndTimeString chooses today, tomorrow or a full date by counting whole days from today's
 * midnight.
 */
#include "app/model/TimeOfDay.h"

#include <cmath>

#include "platform/Clock.h"
#include "platform/LocalizedStrings.h"

namespace {

constexpr const char* shortWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Pads only single digits: 7 becomes " 7" or "07", and 12 stays "12".
std::string twoDigits(int number, char padding) {
  std::string text = std::to_string(number);
  return text.size() < 2 ? std::string(1, padding) + text : text;
}

}  // namespace

// At 14:05:30, asking for 22:00 adds 79200 − 50730 = 28470 s; a time earlier than now yields an
// instant earlier today, never tomorrow.
double GetDateFromInteger(int seconds) {
  double now = platform::now();
  return now + (seconds - GetTimeElapsedForTheday(now));
}

std::string FormatCalendarDate(double date, std::string_view format) {
  platform::LocalTime local = platform::localTime(date);
  std::string text;
  for (std::size_t index = 0; index < format.size(); ++index) {
    // A lone % at the very end is copied as it is.
    if (format[index] != '%' || index + 1 == format.size()) {
      text += format[index];
      continue;
    }
    switch (format[++index]) {
      case 'a':
        // The weekday runs 1 (Sunday) to 7 and the month 1 to 12, so +6 and +11 turn both into
        // 0-based indexes: weekday 1 maps to "Sun", and month 12 to "Dec".
        text += shortWeekdays[(local.weekday + 6) % 7];
        break;
      case 'b':
        text += shortMonths[(local.month + 11) % 12];
        break;
      case 'e':
        text += twoDigits(local.day, ' ');
        break;
      case 'I':
        // Hour 0 shows as 12 and hour 13 as 01.
        text += twoDigits(local.hour % 12 == 0 ? 12 : local.hour % 12, '0');
        break;
      case 'M':
        text += twoDigits(local.minute, '0');
        break;
      case 'p':
        text += local.hour < 12 ? "AM" : "PM";
        break;
      case '%':
        text += '%';
        break;
      default:
        // An unknown letter is kept together with its %.
        text += '%';
        text += format[index];
        break;
    }
  }
  return text;
}

std::string ManualEndTimeString(double endDate, double now) {
  int elapsed = GetTimeElapsedForTheday(now);
  // Whole seconds, cut toward zero: an end less than a second ago still counts as now.
  long long difference = static_cast<long long>(std::trunc(endDate - now));
  if (difference < 0) {
    return ui::localizedString("Occurs in past");
  }
  // Counting from today's midnight, at 10:00 an end at 00:00 tomorrow gives 36000 + 50400 = 86400,
  // so days is 1.
  long long days = (elapsed + difference) / 86400;
  if (days == 0) {
    // The format begins with a blank, so the text has two spaces after "at".
    return ui::localizedString("Today at") + " " + FormatCalendarDate(endDate, " %I:%M %p");
  }
  if (days == 1) {
    return ui::localizedString("Tomorrow at") + " " + FormatCalendarDate(endDate, " %I:%M %p");
  }
  return FormatCalendarDate(endDate, "%a %b %e %I:%M %p");
}
