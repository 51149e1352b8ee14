/*
 * Turns the arguments of `handset calendar add` into a NewEvent ready to write, and maps the
 * calendar database's frequency and availability codes to and from the names people type.
 * collectOptions first sorts the arguments into an option map and at most one directory;
 * parseNewEvent then checks the required options and fills the event's text fields and
 * availability; fillTimes turns local date texts into database dates and picks the time zone;
 * fillRule builds the optional recurrence. The first step that fails writes its message into
 * `failure`, and no later step runs.
 */
#include "handset/run/CalendarEventArguments.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <regex>
#include <strings.h>

#include "handset/run/ClockShift.h"
#include "platform/Clock.h"
#include "platform/PlistValue.h"
#include "platform/Utf8.h"

namespace handset {
namespace {

// Each table pairs a typed name with its database code. The lookups below search it in both
// directions, so a name or code added here is accepted and shown everywhere.
constexpr std::pair<const char*, std::int64_t> Frequencies[] = {{"daily", RecurrenceDaily},
                                                                {"weekly", RecurrenceWeekly},
                                                                {"monthly", RecurrenceMonthly},
                                                                {"yearly", RecurrenceYearly}};
constexpr std::pair<const char*, std::int64_t> Availabilities[] = {{"busy", AvailabilityBusy},
                                                                   {"free", AvailabilityFree},
                                                                   {"tentative", AvailabilityTentative},
                                                                   {"unavailable", AvailabilityUnavailable}};
// These options consume the next argument as their value, even when that argument starts with '-'.
// Every other option except --all-day is refused as unknown.
constexpr const char* ValueOptions[] = {"--title",        "--calendar", "--start",    "--end",
                                        "--availability", "--notes",    "--location", "--repeat",
                                        "--interval",     "--count",    "--until",    "--specifier"};

// The database counts seconds from the 2001 reference date, so Unix seconds are shifted back by
// the fixed gap between the two epochs.
double databaseDate(double unixSeconds) { return unixSeconds - platform::SecondsFrom1970To2001; }

// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS", or a whole day "YYYY-MM-DD" when `isDay`.
std::optional<double> parseDate(const std::string& text, bool isDay) {
  // A whole day must be exactly the 10 characters "YYYY-MM-DD", which becomes that day's local
  // midnight.
  if (isDay) {
    return text.size() == 10 ? parseLocalDateTime(text + " 00:00:00") : std::nullopt;
  }
  // A 16-character "YYYY-MM-DD HH:MM" gets ":00" appended to reach the 19 characters
  // parseLocalDateTime demands. Any other length is passed on unchanged, so only a full
  // 19-character form can still succeed.
  return parseLocalDateTime(text.size() == 16 ? text + ":00" : text);
}

// Accepts a decimal number from 1 to 100000. The end pointer must reach the end of the text, so
// "5x" is refused, as is an out-of-range value that sets errno.
std::optional<std::int64_t> parseCount(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || errno != 0 || *end != '\0' || value < 1 || value > 100000) {
    return std::nullopt;
  }
  return value;
}

// An example: "D=0MO,0WE" is part "D=" followed by the items "0MO" and "0WE". "M=15" is a single
// numeric item. Several parts may be joined with ';'.
bool isSpecifier(const std::string& text) {
  // Parts "X=a,b,c" joined by ';', each item a number with an optional weekday, or a weekday.
  static const std::regex form(
      R"re([DMN]=[+-]?([0-9]{1,2}[A-Z]{0,2}|[A-Z]{2})(,[+-]?([0-9]{1,2}[A-Z]{0,2}|[A-Z]{2}))*)re"
      R"re((;[DMN]=[+-]?([0-9]{1,2}[A-Z]{0,2}|[A-Z]{2})(,[+-]?([0-9]{1,2}[A-Z]{0,2}|[A-Z]{2}))*)*)re");
  // The length cap is checked first, so the regex never runs on longer input.
  return text.size() <= 200 && std::regex_match(text, form);
}

// The result maps each option to its value. A repeated option keeps its last value, and --all-day
// maps to an empty text because it takes no value.
std::optional<std::map<std::string, std::string>> collectOptions(const std::vector<std::string>& arguments,
                                                                 NewEvent& parsed, std::string& failure) {
  std::map<std::string, std::string> options;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    bool takesValue = std::find(std::begin(ValueOptions), std::end(ValueOptions), argument) != std::end(ValueOptions);
    if (argument == "--all-day") {
      options[argument] = "";
    } else if (takesValue && index + 1 < arguments.size()) {
      // Option values end up as event text in the database, so anything that is not valid UTF-8 is
      // refused here.
      if (!platform::isValidUtf8(arguments[index + 1])) {
        failure = argument + " wants UTF-8 text";
        return std::nullopt;
      }
      options[argument] = arguments[++index];
    } else if (takesValue) {
      failure = argument + " needs a value";
      return std::nullopt;
    } else if (argument.starts_with("-")) {
      failure = "unknown option " + argument;
      return std::nullopt;
    } else if (parsed.directory.empty()) {
      parsed.directory.push_back(argument);
    } else {
      failure = "unexpected argument " + argument;
      return std::nullopt;
    }
  }
  return options;
}

// Fills the event's start, end, all-day flag and time zone. It returns false with `failure` set
// when a date does not parse or when the end is not after the start.
bool fillTimes(std::map<std::string, std::string>& options, NewEvent& parsed, std::string& failure) {
  bool isAllDay = options.count("--all-day") > 0;
  auto start = parseDate(options["--start"], isAllDay);
  // For an all-day event without --end, the end text is the start text, so the event covers that
  // single day.
  std::string endText = options.count("--end") > 0 ? options["--end"] : (isAllDay ? options["--start"] : "");
  auto end = parseDate(endText, isAllDay);
  std::string form = isAllDay ? "\"YYYY-MM-DD\"" : "\"YYYY-MM-DD HH:MM\"";
  if (!start || !end) {
    failure =
        std::string("--start and --end want ") + form + " in local time" + (isAllDay ? " (the end is optional)" : "");
    return false;
  }
  // The last day's midnight plus 12 hours lands at noon, which stays on the same day even across a
  // daylight-saving change. Asking for that date's day + 1 at 0:00 relies on makeLocalTime rolling
  // past a month's end. A one-day event therefore runs from its midnight to the next.
  if (isAllDay) {
    // The last day counts whole: the event ends at the following midnight.
    platform::LocalTime last = platform::localTime(*end + 12 * 3600);
    *end = platform::makeLocalTime(last.year, last.month, last.day + 1, 0, 0, 0);
  }
  // Written as !(end > start) so that an equal end is also refused.
  if (!(*end > *start)) {
    failure = "the event must end after it starts";
    return false;
  }
  parsed.event.startDate = databaseDate(*start);
  parsed.event.endDate = databaseDate(*end);
  parsed.event.isAllDay = isAllDay;
  // Timed events take their zone from TZ, with a leading ':' stripped (":Europe/Paris" becomes
  // "Europe/Paris"). When TZ is unset or empty, the zone is left as EventRow's default.
  const char* zone = std::getenv("TZ");
  if (isAllDay) {
    // All-day events get the "_float" zone instead of TZ.
    parsed.event.startTimeZone = "_float";
  } else if (zone != nullptr && *zone != '\0') {
    parsed.event.startTimeZone = std::string(*zone == ':' ? zone + 1 : zone);
  }
  return true;
}

// Without --repeat, no rule is made. This succeeds with an empty `failure`, unless a detail option
// was given without --repeat.
bool fillRule(std::map<std::string, std::string>& options, NewEvent& parsed, std::string& failure) {
  bool hasRuleDetail =
      options.count("--interval") + options.count("--count") + options.count("--until") + options.count("--specifier") >
      0;
  if (options.count("--repeat") == 0) {
    failure = hasRuleDetail ? "--interval, --count, --until and --specifier need --repeat" : "";
    return !hasRuleDetail;
  }
  RecurrenceRow rule;
  auto frequency = frequencyNamed(options["--repeat"]);
  // An absent --interval defaults to 1 and an absent --count to 0. Only values that were actually
  // given go through parseCount's 1–100000 check.
  auto interval = options.count("--interval") ? parseCount(options["--interval"]) : std::optional<std::int64_t>(1);
  auto count = options.count("--count") ? parseCount(options["--count"]) : std::optional<std::int64_t>(0);
  if (!frequency || !interval || !count) {
    failure = "--repeat wants daily, weekly, monthly or yearly; --interval and --count whole numbers from 1";
    return false;
  }
  rule.frequency = *frequency;
  rule.interval = *interval;
  rule.count = *count;
  if (options.count("--until")) {
    // A 10-character --until is read as a whole day, at its midnight. Any other length is read as
    // a date and time.
    auto until = parseDate(options["--until"], options["--until"].size() == 10);
    if (!until) {
      failure = "--until wants \"YYYY-MM-DD\" or \"YYYY-MM-DD HH:MM\" in local time";
      return false;
    }
    rule.endDate = databaseDate(*until);
  }
  // The specifier is only checked for form here and is stored exactly as typed.
  if (options.count("--specifier")) {
    if (!isSpecifier(options["--specifier"])) {
      failure = "--specifier wants the calendar's form, such as D=0MO,0WE or D=+4TU or M=15";
      return false;
    }
    rule.specifier = options["--specifier"];
  }
  parsed.rule = rule;
  return true;
}

}  // namespace

// Steps run in a fixed order: options, then the required options, then the end, text fields,
// availability, times and rule. The message therefore names the first problem found.
std::optional<NewEvent> parseNewEvent(const std::vector<std::string>& arguments, std::string& failure) {
  NewEvent parsed;
  auto options = collectOptions(arguments, parsed, failure);
  if (!options) {
    return std::nullopt;
  }
  for (const char* required : {"--title", "--calendar", "--start"}) {
    if (options->count(required) == 0) {
      failure = std::string(required) + " is missing";
      return std::nullopt;
    }
  }
  // --end may be left out only for all-day events, where fillTimes falls back to the start day.
  if (options->count("--all-day") == 0 && options->count("--end") == 0) {
    failure = "--end is missing";
    return std::nullopt;
  }
  // The calendar stays as the raw id or title text here. findCalendar resolves it against the
  // database's calendars.
  parsed.calendar = (*options)["--calendar"];
  parsed.event.summary = (*options)["--title"];
  if (options->count("--notes")) {
    parsed.event.description = (*options)["--notes"];
  }
  if (options->count("--location")) {
    parsed.event.location = (*options)["--location"];
  }
  if (options->count("--availability")) {
    auto availability = availabilityNamed((*options)["--availability"]);
    if (!availability) {
      failure = "--availability wants busy, free, tentative or unavailable";
      return std::nullopt;
    }
    parsed.event.availability = *availability;
  }
  if (!fillTimes(*options, parsed, failure) || !fillRule(*options, parsed, failure)) {
    return std::nullopt;
  }
  return parsed;
}

// Every calendar whose number or title matches is collected before deciding. For example, "3"
// matches both calendar 3 and a calendar titled "3". That gives two matches and the "several"
// message.
std::optional<CalendarEntry> findCalendar(const std::vector<CalendarEntry>& calendars, const std::string& wanted,
                                          std::string& failure) {
  std::vector<CalendarEntry> matches;
  for (const CalendarEntry& calendar : calendars) {
    if (std::to_string(calendar.id) == wanted || ::strcasecmp(calendar.title.c_str(), wanted.c_str()) == 0) {
      matches.push_back(calendar);
    }
  }
  if (matches.size() == 1) {
    return matches.front();
  }
  failure = matches.empty() ? "no calendar \"" + wanted + "\"; handset calendar list shows them"
                            : "several calendars are called \"" + wanted + "\"; give its number instead";
  return std::nullopt;
}

std::optional<std::int64_t> frequencyNamed(const std::string& name) {
  for (const auto& [text, code] : Frequencies) {
    if (name == text) {
      return code;
    }
  }
  return std::nullopt;
}

std::string frequencyName(std::int64_t frequency) {
  for (const auto& [text, code] : Frequencies) {
    if (frequency == code) {
      return text;
    }
  }
  // Unknown codes are shown with their number, such as "frequency 7", so every stored value can
  // still be listed.
  return "frequency " + std::to_string(frequency);
}

std::optional<std::int64_t> availabilityNamed(const std::string& name) {
  for (const auto& [text, code] : Availabilities) {
    if (name == text) {
      return code;
    }
  }
  return std::nullopt;
}

std::string availabilityName(std::int64_t availability) {
  for (const auto& [text, code] : Availabilities) {
    if (availability == code) {
      return text;
    }
  }
  return "availability " + std::to_string(availability);
}

}  // namespace handset
