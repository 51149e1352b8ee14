#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "platform/PlistValue.h"
#include "shared/Keys.h"
#include "shared/Paths.h"
#include "tests/e2e/SimulatedHandset.h"
#include "tests/fixtures/ConfigFixture.h"

// What the tests of Hushwelld on a simulated handset share.
namespace e2e {

// The ring tone of the factory handset, and the one the silent profile sets.
inline constexpr const char* OwnersRingtone = "system:Harp";
inline constexpr const char* SilentRingtone = "system:Moracal";

inline std::string ringtone(const SimulatedHandset& phone) {
  return phone.plist(SpringboardPreferencesFilePath).stringFor(RingtoneKey).value_or("(none)");
}

// Schedules take effect only in automatic mode, which a fresh handset has off.
inline void enableSchedules(SimulatedHandset& phone) {
  auto settings = phone.plist(SettingsFilePath);
  settings.set(AutomaticEnabledKey, true);
  (void)phone.writePlist(SettingsFilePath, settings);
}

struct ScheduleSpec {
  std::string name;
  int startTime = 0;      // seconds after local midnight
  int endTime = 0;        // smaller than the start: the next day
  std::vector<int> days;  // 1 = Sunday to 7 = Saturday
  int profile = 1;
};

// Replaces the handset's schedules with this one, as schedule 1.
inline void writeSchedule(SimulatedHandset& phone, const ScheduleSpec& wanted) {
  platform::PlistValue schedules;
  schedules.set("1", fixtures::scheduleEntry({.name = wanted.name,
                                              .startTime = wanted.startTime,
                                              .endTime = wanted.endTime,
                                              .profile = wanted.profile,
                                              .days = wanted.days}));
  (void)phone.writePlist(ScheduleFilePath, schedules);
}

// The row id of the calendar with this title, as `handset calendar list` shows it; empty when
// the list does not show it.
inline std::string calendarRowId(const SimulatedHandset& phone, const std::string& title) {
  auto listed = phone.handset({"calendar", "list"});
  auto line = listed.output.find(title);
  if (listed.exitStatus != 0 || line == std::string::npos) {
    return "";
  }
  auto lineStart = listed.output.rfind('\n', line);
  std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
  std::string id;
  for (char c : listed.output.substr(from, line - from)) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      id += c;
    } else if (!id.empty()) {
      break;
    }
  }
  return id;
}

}  // namespace e2e
