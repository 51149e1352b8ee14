#include "upgrader/convert.h"

#include <optional>

#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

using platform::PlistType;
using platform::PlistValue;

namespace {

// The kind each carried key holds in the current files; a value of another kind is not
// carried, so no file receives a value its readers would not understand.
PlistType kindOf(const std::string& key) {
  for (const char* timeKey : {StartTimeKey, EndTimeKey, WeekdayQuiteStartTimeKey, WeekdayQuiteEndTimeKey,
                              WeekendQuiteStartTimeKey, WeekendQuiteEndTimeKey}) {
    if (key == timeKey) {
      return PlistType::Integer;
    }
  }
  return PlistType::Boolean;
}

std::optional<PlistValue> readDictionary(const char* path) {
  return platform::readPlistDictionary(platform::handsetPath(path));
}

// The tool runs at installation, usually with more rights than the programs that use the files
// afterwards: a rewritten file keeps the owner it had.
void write(const char* path, const PlistValue& dictionary) {
  std::string file = platform::handsetPath(path);
  (void)platform::writePlistAtomically(file, dictionary, platform::ownerOf(file));
}

// The entry of a file keyed by id, made a dictionary when it is missing or not one.
PlistValue& entryFor(PlistValue& file, const char* id) {
  PlistValue* entry = file.find(id);
  if (entry == nullptr || !entry->isDictionary()) {
    file.set(id, PlistValue::dictionary());
    entry = file.find(id);
  }
  return *entry;
}

// Copies source[from] into target[to] when it is there and of the right kind. A switch stored
// as the integer 0 or 1, as older releases sometimes did, is carried as the boolean it means,
// the way every reader of the files takes it; dropping it would put the default in its place
// and could turn a switch the owner had turned off back on.
void carry(const PlistValue& source, const char* from, PlistValue& target, const char* to) {
  const PlistValue* value = source.find(from);
  if (value == nullptr) {
    return;
  }
  if (value->type() == kindOf(from)) {
    target.set(to, *value);
  } else if (kindOf(from) == PlistType::Boolean && value->type() == PlistType::Integer) {
    target.set(to, *value->asBoolean());
  }
}

}  // namespace

void SetValue(const PlistValue& source, PlistValue& target, const std::string& key) {
  carry(source, key.c_str(), target, key.c_str());
}

bool IsOldSettingsLayout() {
  auto settings = readDictionary(SettingsFilePath);
  return settings && settings->contains(WeekdayQuiteEndTimeKey);
}

void convertProfilePlist() {
  auto settings = readDictionary(SettingsFilePath);
  auto profiles = readDictionary(ProfilesFilePath);
  if (!settings || !profiles) {
    return;
  }
  PlistValue& silent = entryFor(*profiles, "1");
  for (const char* key : {CalAlertEnabledKey, CallEnabledKey, KeyboardSoundEnabledKey, LockUnLockSoundEnabledKey,
                          NewMailEnabledKey, SmsAlertEnabledKey, VibrateEnabledKey, VoiceMailenabledKey}) {
    SetValue(*settings, silent, key);
  }
  write(ProfilesFilePath, *profiles);
}

void convertSchedulePlist() {
  auto settings = readDictionary(SettingsFilePath);
  auto schedules = readDictionary(ScheduleFilePath);
  if (!settings || !schedules) {
    return;
  }
  PlistValue& weekday = entryFor(*schedules, "1");
  carry(*settings, WeekdayQuiteEndTimeKey, weekday, EndTimeKey);
  carry(*settings, WeekdayQuiteStartTimeKey, weekday, StartTimeKey);
  carry(*settings, WeekdayNightEnabledKey, weekday, EnabledKey);
  PlistValue& weekend = entryFor(*schedules, "2");
  carry(*settings, WeekendQuiteStartTimeKey, weekend, StartTimeKey);
  carry(*settings, WeekendQuiteEndTimeKey, weekend, EndTimeKey);
  carry(*settings, WeekendNightEnabledKey, weekend, EnabledKey);
  write(ScheduleFilePath, *schedules);
}

void convertSettingsPlist() {
  auto old = readDictionary(SettingsFilePath);
  if (!old) {
    return;
  }
  PlistValue settings = PlistValue::dictionary();
  settings.set(AppEnabledKey, true);
  settings.set(AutomaticEnabledKey, true);
  settings.set(CalSyncEnabledKey, true);
  carry(*old, CalSyncEnabledKey, settings, CalSyncEnabledKey);
  write(SettingsFilePath, settings);
}

void Copy2Xto3X() {
  auto settings = readDictionary(SettingsFilePath);
  auto earlierSettings = readDictionary(EarlierSettingsFilePath);
  if (settings && earlierSettings) {
    SetValue(*earlierSettings, *settings, AutomaticEnabledKey);
    SetValue(*earlierSettings, *settings, CalSyncEnabledKey);
    write(SettingsFilePath, *settings);
  }
  auto schedules = readDictionary(ScheduleFilePath);
  auto earlierSchedules = readDictionary(EarlierScheduleFilePath);
  if (schedules && earlierSchedules) {
    for (const char* id : {"1", "2"}) {
      const PlistValue* earlier = earlierSchedules->find(id);
      if (earlier == nullptr || !earlier->isDictionary()) {
        continue;
      }
      PlistValue& entry = entryFor(*schedules, id);
      for (const char* key : {EnabledKey, StartTimeKey, EndTimeKey}) {
        SetValue(*earlier, entry, key);
      }
    }
    write(ScheduleFilePath, *schedules);
  }
}
