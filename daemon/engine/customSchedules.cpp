#include "daemon/engine/customSchedules.h"

#include <charconv>

#include "daemon/events/dateArithmetic.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

using platform::PlistValue;

namespace {

// The leading decimal number of a key, as "%d" wrote it; anything else reads as 0.
int idFromKey(const std::string& key) {
  int id = 0;
  (void)std::from_chars(key.data(), key.data() + key.size(), id);
  return id;
}

int intOr(const PlistValue& entry, const char* key, int absent) {
  auto value = entry.integerFor(key);
  return value && *value >= INT32_MIN && *value <= INT32_MAX ? static_cast<int>(*value) : absent;
}

// The instant at which a local calendar day shows a time of day. Built on the calendar, so that
// a daylight-saving change earlier that day does not move it by an hour; a time the change
// skips maps to the first moment after the gap.
double atTimeOfDay(const platform::LocalTime& day, int dayOffset, int secondsOfDay) {
  return platform::makeLocalTime(day.year, day.month, day.day + dayOffset, secondsOfDay / 3600,
                                 (secondsOfDay % 3600) / 60, secondsOfDay % 60);
}

void addTodaysEvents(const std::string& key, const PlistValue& entry, int today, int yesterday,
                     const platform::LocalTime& localNow, scheduleInfo& list) {
  if (!entry.isDictionary() || !entry.booleanFor(EnabledKey).value_or(false)) {
    return;
  }
  int startTime = intOr(entry, StartTimeKey, 0);
  int endTime = intOr(entry, EndTimeKey, 0);
  bool startsToday = false;
  bool continuesFromYesterday = false;
  if (const PlistValue* repeat = entry.find(RepeatInfoKey)) {
    for (const PlistValue& day : repeat->items()) {
      auto weekday = day.asInteger();
      if (weekday == today) {
        startsToday = true;
      } else if (weekday == yesterday && endTime < startTime) {
        continuesFromYesterday = true;
      }
    }
  }
  std::string name = entry.stringFor(NameKey).value_or("");
  int id = idFromKey(key);
  int profileId = intOr(entry, ProfileKey, DefaultProfileId);
  if (startsToday) {
    // An end before the start means the next morning.
    int endDay = endTime < startTime ? 1 : 0;
    list.AddObject(std::make_unique<BaseEvent>(atTimeOfDay(localNow, 0, startTime),
                                               atTimeOfDay(localNow, endDay, endTime), name, id, profileId, false));
  }
  if (continuesFromYesterday) {
    list.AddObject(std::make_unique<BaseEvent>(atTimeOfDay(localNow, 0, 0), atTimeOfDay(localNow, 0, endTime), name, id,
                                               profileId, false));
  }
}

}  // namespace

void InitializeCustomList() {
  auto schedules = platform::readPlistDictionary(platform::handsetPath(ScheduleFilePath), platform::LinkPolicy::Refuse);
  double now = platform::now();
  int today = GetDayOfWeek(now);
  int yesterday = today == 1 ? 7 : today - 1;
  scheduleInfo& list = scheduleInfo::CustomScheduleInstance();
  list.Clear();
  if (configManager::IsAutomaticMode() && schedules) {
    platform::LocalTime localNow = platform::localTime(now);
    for (const auto& [key, entry] : schedules->entries()) {
      addTodaysEvents(key, entry, today, yesterday, localNow, list);
    }
  }
  list.Sort();
  // Appended after sorting, the manual event stands last, where both walks look first.
  AddManulEvent();
}

std::unique_ptr<BaseEvent> GetManualEvent() {
  double now = platform::now();
  // Without a stored end the event ends at once; the decision then finds manual mode over.
  double end = configManager::GetDateUntilWhichManulModeIsApplied().value_or(now);
  return std::make_unique<BaseEvent>(now, end, "Manual", ManualEventId, SilentProfileId, false);
}

void AddManulEvent() {
  if (configManager::IsManualMode()) {
    scheduleInfo::CustomScheduleInstance().AddObject(GetManualEvent());
  }
}

void RemoveManulEvent() { scheduleInfo::CustomScheduleInstance().RemoveObject(ManualEventId); }

void AddOrUpdateManulEvent() {
  RemoveManulEvent();
  AddManulEvent();
}

bool FileExists(const std::string& path) { return platform::fileExists(platform::handsetPath(path)); }
