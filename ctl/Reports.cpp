/*
 * Turns decisions, timelines, status, schedules and profiles into the command's output, each once
 * as JSON and once as text. The text forms of schedules and profiles are built from the JSON
 * forms, so both show the same records. Times print in local time: isoTime with the UTC offset,
 * clockText as hours and minutes with 24:00 for the end of a day. decisionJson and the sourceWord
 * and sourceText pair give each decision's profile and where it comes from.
 */
#include "ctl/Reports.h"

#include <cstdio>

#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "ctl/RecordLists.h"
#include "daemon/runtime/configManager.h"
#include "platform/Clock.h"
#include "shared/Ids.h"
#include "shared/Keys.h"

using nlohmann::json;

namespace ctl {

namespace {

std::string twoDigits(int number) {
  char text[8];
  // Only the last two digits: 2025 gives "25".
  std::snprintf(text, sizeof text, "%02d", number % 100);
  return text;
}

std::string dateText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// "07:00", with seconds only when there are any; the end of the day is "24:00".
std::string clockText(double unixSeconds, double dayEnd) {
  // A stretch that ends at the next midnight, or later, reads "24:00" rather than the next day's
  // 00:00.
  if (unixSeconds >= dayEnd) {
    return "24:00";
  }
  platform::LocalTime local = platform::localTime(unixSeconds);
  std::string text = twoDigits(local.hour) + ":" + twoDigits(local.minute);
  // 9:05:00 gives "09:05", 9:05:30 gives "09:05:30".
  return local.second != 0 ? text + ":" + twoDigits(local.second) : text;
}

// "2025-01-06 22:00".
std::string momentText(double unixSeconds) {
  platform::LocalTime local = platform::localTime(unixSeconds);
  // A day end one second past the moment keeps clockText from ever giving "24:00" here.
  return dateText({local.year, local.month, local.day}) + " " + clockText(unixSeconds, unixSeconds + 1);
}

// Seconds of the day to hours and minutes: 79200 gives "22:00", 27000 gives "07:30"; hours wrap at
// 24 and seconds are dropped.
std::string timeOfDayText(int seconds) { return twoDigits(seconds / 3600 % 24) + ":" + twoDigits(seconds / 60 % 60); }

std::string profileText(int profileId) { return profileName(profileId) + " (" + std::to_string(profileId) + ")"; }

json profileJson(int profileId) {
  std::shared_ptr<Profile> profile = Profile::ProfileWithId(profileId);
  return {{"id", profileId}, {"name", profile ? json(profile->Name()) : json(nullptr)}};
}

json decisionJson(const MomentDecision& decision) {
  const ApplicableProfile& applicable = decision.applicable;
  json made = {{"profile", profileJson(applicable.profileId)},
               {"source", sourceWord(decision)},
               {"schedule", applicable.scheduleId}};
  // An empty name is written as null, so JSON readers see no name instead of an empty string.
  made["name"] = applicable.name.empty() ? json(nullptr) : json(applicable.name);
  return made;
}

// Takes one off the weekday at the day's midnight to index dayNames, which start at Sunday.
int weekdayIndex(const CalendarDate& date) { return platform::localTime(startOfDay(date)).weekday - 1; }

}  // namespace

std::string isoTime(double unixSeconds) {
  platform::LocalTime local = platform::localTime(unixSeconds);
  long offset = local.utcOffsetSeconds;
  // An offset of 3600 gives "+01:00" and -16200 gives "-04:30"; the sign is taken first so hours
  // and minutes are printed from the magnitude.
  char sign = offset < 0 ? '-' : '+';
  offset = offset < 0 ? -offset : offset;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.year, local.month, local.day,
                local.hour, local.minute, local.second, sign, offset / 3600, offset / 60 % 60);
  return text;
}

std::string sourceWord(const MomentDecision& decision) {
  // A switched-off app reports "disabled" whatever the applicable source holds.
  if (!decision.isAppEnabled) {
    return "disabled";
  }
  switch (decision.applicable.source) {
    case ProfileSource::ManualMode:
      return "manual";
    case ProfileSource::CalendarEvent:
      return "calendar";
    case ProfileSource::Schedule:
      return "schedule";
    case ProfileSource::OwnersSettings:
      break;
  }
  // The owner's settings, and any source value not listed, give "owner".
  return "owner";
}

std::string sourceText(const MomentDecision& decision) {
  const ApplicableProfile& applicable = decision.applicable;
  if (!decision.isAppEnabled) {
    return "Hushwell is switched off: the owner's own settings";
  }
  switch (applicable.source) {
    case ProfileSource::ManualMode:
      return "manual mode (Silent Now)";
    case ProfileSource::CalendarEvent:
      return "calendar event \"" + applicable.name + "\"";
    case ProfileSource::Schedule:
      // The name is followed by the schedule's id, so two schedules with one name can still be
      // told apart.
      return "schedule \"" + applicable.name + "\" (" + std::to_string(applicable.scheduleId) + ")";
    case ProfileSource::OwnersSettings:
      break;
  }
  return "nothing applies: the owner's own settings";
}

json timelineJson(const CalendarDate& date, const std::vector<Stretch>& stretches) {
  json list = json::array();
  for (const Stretch& stretch : stretches) {
    json item = decisionJson(stretch.decision);
    // Start and end carry their UTC offset, so stretches either side of a clock change still read
    // correctly.
    item["start"] = isoTime(stretch.start);
    item["end"] = isoTime(stretch.end);
    list.push_back(item);
  }
  return {{"date", dateText(date)}, {"stretches", list}};
}

std::string timelineText(const CalendarDate& date, const std::vector<Stretch>& stretches) {
  static constexpr const char* dayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
  double dayEnd = startOfNextDay(date);
  std::string text = std::string(dayNames[weekdayIndex(date)]) + " " + dateText(date) + "\n";
  for (const Stretch& stretch : stretches) {
    char line[96];
    // Fixed widths line the columns up; a line longer than 95 characters is cut by snprintf.
    std::snprintf(line, sizeof line, "%5s-%-5s  %-24s ", clockText(stretch.start, dayEnd).c_str(),
                  clockText(stretch.end, dayEnd).c_str(), profileText(stretch.decision.applicable.profileId).c_str());
    text += line + sourceText(stretch.decision) + "\n";
  }
  // A daylight-saving change shifts the clock inside the day: say so, since the stretches count
  // wall-clock time.
  long startOffset = platform::localTime(startOfDay(date)).utcOffsetSeconds;
  // The last second of the day, since dayEnd itself already belongs to the next day.
  long endOffset = platform::localTime(dayEnd - 1).utcOffsetSeconds;
  if (startOffset != endOffset) {
    // isoTime's first 19 characters are the date and time, so substr(19) leaves only the offset,
    // such as "+01:00" becoming "+02:00".
    text += "The clocks change this day (UTC" + isoTime(startOfDay(date)).substr(19) + " to UTC" +
            isoTime(dayEnd - 1).substr(19) + ").\n";
  }
  return text;
}

json statusJson(const CurrentStatus& status) {
  json made = decisionJson(status.now);
  made["now"] = isoTime(status.present);
  // until is null when the decision gives no end time.
  made["until"] = status.now.applicable.until ? json(isoTime(*status.now.applicable.until)) : json(nullptr);
  made["applied"] = {{"profile", profileJson(status.appliedProfile)}, {"schedule", status.appliedSchedule}};
  // next is null in JSON when no change falls within today and tomorrow.
  if (status.next) {
    json next = decisionJson(status.next->decision);
    next["at"] = isoTime(status.next->start);
    made["next"] = next;
  } else {
    made["next"] = nullptr;
  }
  return made;
}

std::string statusText(const CurrentStatus& status) {
  const ApplicableProfile& applicable = status.now.applicable;
  std::string text = "Profile:  " + profileText(applicable.profileId) + "\n";
  text += "Because:  " + sourceText(status.now);
  if (applicable.until) {
    text += ", until " + momentText(*applicable.until);
  }
  text += "\n";
  if (status.next) {
    text += "Next:     " + momentText(status.next->start) + ": " +
            profileText(status.next->decision.applicable.profileId) + ", " + sourceText(status.next->decision) + "\n";
  } else {
    text += "Next:     no change before the end of tomorrow\n";
  }
  // The Applied line appears only when the daemon's stored profile or schedule differs from the
  // decision now.
  if (status.appliedProfile != applicable.profileId || status.appliedSchedule != applicable.scheduleId) {
    text += "Applied:  " + profileText(status.appliedProfile) + " is what the daemon applied last; it applies " +
            "the above at its next decision\n";
  }
  return text;
}

json schedulesJson() {
  json list = json::array();
  // The stored schedule id is an int while schedule ids are text: active compares against its
  // decimal form, so 3 matches "3".
  int current = configManager::GetCurrentApplicableScheduleValueInPlist();
  for (const std::shared_ptr<Schedule>& schedule : Schedule::AllSchedules()) {
    json days = json::array();
    if (auto repeat = schedule->GetRepeatArray()) {
      for (const platform::PlistValue& day : repeat->items()) {
        // A day entry that is not an integer is kept as 0, which schedulesText then leaves out.
        days.push_back(day.asInteger().value_or(0));
      }
    }
    int profileId = schedule->GetIntegerValue(ProfileKey);
    list.push_back({{"id", schedule->ScheduleId()},
                    {"name", schedule->Name()},
                    {"enabled", schedule->Enabled()},
                    {"start", timeOfDayText(schedule->StartTime())},
                    {"end", timeOfDayText(schedule->EndTime())},
                    {"days", days},
                    {"profile", profileJson(profileId)},
                    {"active", schedule->ScheduleId() == std::to_string(current)}});
  }
  return list;
}

std::string schedulesText() {
  std::string text;
  for (const json& schedule : schedulesJson()) {
    static constexpr const char* dayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string days;
    for (const json& day : schedule["days"]) {
      int weekday = day.get<int>();
      // Only 1 to 7 name a weekday; a schedule left without any shows "never".
      if (weekday >= 1 && weekday <= 7) {
        days += (days.empty() ? "" : ",") + std::string(dayNames[weekday - 1]);
      }
    }
    char line[160];
    std::snprintf(line, sizeof line, "%3s  %-3s %-20s %s-%s  %-28s %s%s\n", schedule["id"].get<std::string>().c_str(),
                  schedule["enabled"].get<bool>() ? "on" : "off", schedule["name"].get<std::string>().c_str(),
                  schedule["start"].get<std::string>().c_str(), schedule["end"].get<std::string>().c_str(),
                  days.empty() ? "never" : days.c_str(), profileText(schedule["profile"]["id"].get<int>()).c_str(),
                  schedule["active"].get<bool>() ? "  (active)" : "");
    text += line;
  }
  // With no schedules the list says so instead of printing nothing.
  return text.empty() ? "No schedules.\n" : text;
}

json profilesJson() {
  json list = json::array();
  int current = configManager::CurrentProfile();
  for (const std::shared_ptr<Profile>& profile : Profile::GetProfileArray()) {
    json switches = json::object();
    for (const Profile::Switch& row : Profile::Switches()) {
      if (auto value = profile->GetValue(row.key)) {
        // Only switches the profile holds are listed; a value that is not boolean shows false.
        switches[row.key] = value->asBoolean().value_or(false);
      }
    }
    list.push_back({{"id", profile->GetProfileId()},
                    {"name", profile->Name()},
                    {"switches", switches},
                    {"inForce", profile->GetProfileId() == current}});
  }
  return list;
}

std::string profilesText() {
  std::string text;
  // The owner's own settings get their own first line with id 0, ahead of the listed profiles.
  text += "  0  " + profileName(DefaultProfileId) + " (the owner's own settings)" +
          (configManager::CurrentProfile() == DefaultProfileId ? "  (in force)" : "") + "\n";
  for (const json& profile : profilesJson()) {
    char line[160];
    std::snprintf(line, sizeof line, "%3d  %s%s\n", profile["id"].get<int>(),
                  profile["name"].get<std::string>().c_str(), profile["inForce"].get<bool>() ? "  (in force)" : "");
    text += line;
  }
  return text;
}

}  // namespace ctl
