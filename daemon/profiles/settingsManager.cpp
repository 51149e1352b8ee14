#include "daemon/profiles/settingsManager.h"

#include <initializer_list>
#include <utility>

#include "daemon/profiles/preferenceWrites.h"
#include "daemon/profiles/profile.h"
#include "daemon/profiles/systemCommand.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

using platform::PlistType;
using platform::PlistValue;

namespace {

enum class Kind { Boolean, Integer, String };

struct SystemKey {
  const char* key;
  Kind kind;
};

struct SystemFile {
  const char* logLine;
  const char* path;
  const char* domain;
  std::initializer_list<SystemKey> keys;
};

const SystemFile SpringBoardFile{"applying spring board settings",
                                 SpringboardPreferencesFilePath,
                                 "com.apple.springboard",
                                 {{RingtoneKey, Kind::String},
                                  {VibrateKey, Kind::Boolean},
                                  {LockUnlockSoundKey, Kind::Boolean},
                                  {CalAlarmSoundKey, Kind::String},
                                  {SmsSoundKey, Kind::Integer}}};
const SystemFile PhoneFile{"applying phone plist settings",
                           PhonePreferencesFilePath,
                           "com.apple.mobilephone",
                           {{VoiceMailKey, Kind::Boolean}}};
const SystemFile EmailFile{"applying emailplist settings",
                           MailPreferencesFilePath,
                           "com.apple.mobilemail",
                           {{NewMailKey, Kind::Boolean}, {SentMailKey, Kind::Boolean}}};
const SystemFile SoundsFile{"applying sounds plist settings",
                            SoundsPreferencesFilePath,
                            "com.apple.preferences.sounds",
                            {{KeyboardSoundKey, Kind::Boolean}}};

constexpr const char* PushServicePlist = "/System/Library/LaunchDaemons/com.apple.apsd.plist";

void applyFile(const SystemFile& file, const profile& newProfile, const profile* expProfile) {
  logger::Log(file.logLine, logger::Info);
  auto fileDictionary = platform::readPlistDictionary(platform::handsetPath(file.path), platform::LinkPolicy::Refuse);
  if (!fileDictionary) {
    return;
  }
  const PlistValue* expected = nullptr;
  if (expProfile != nullptr && expProfile->GetSettingsCollection()) {
    expected = &*expProfile->GetSettingsCollection();
  }
  const auto& collection = newProfile.GetSettingsCollection();
  if (!collection) {
    return;
  }
  // One file dictionary for all keys of the file: each write carries the earlier keys' changes.
  for (const SystemKey& entry : file.keys) {
    switch (entry.kind) {
      case Kind::Boolean:
        ApplyWriteAndNotifyForBoolValue(*collection, expected, entry.key, file.path, file.domain, *fileDictionary);
        break;
      case Kind::Integer:
        ApplyWriteAndNotifyForIntValue(*collection, expected, entry.key, file.path, file.domain, *fileDictionary);
        break;
      case Kind::String:
        ApplyWriteAndNotifyForStringValue(*collection, expected, entry.key, file.path, file.domain, *fileDictionary);
        break;
    }
  }
}

// Copies the listed keys of a system file into target, each with its default when the file
// lacks it or holds a value of another kind. An unreadable file adds nothing.
void addFromFile(const char* path, std::initializer_list<std::pair<const char*, PlistValue>> keys, PlistValue& target) {
  auto file = platform::readPlistDictionary(platform::handsetPath(path), platform::LinkPolicy::Refuse);
  if (!file) {
    return;
  }
  for (const auto& [key, fallback] : keys) {
    const PlistValue* value = file->find(key);
    target.set(key, value != nullptr && value->type() == fallback.type() ? *value : fallback);
  }
}

}  // namespace

void settingsManager::ApplyProfile(int newProf, int oldProf) {
  // Leaving the user's own settings: remember them first, so that they can be restored.
  if (oldProf <= 0) {
    // The system files hold the user's own settings only when no profile stands recorded and
    // no application was left half-done; otherwise a profile's values would become the user's.
    if (configManager::CurrentProfile() > DefaultProfileId || configManager::GetProfileBeingApplied()) {
      logger::Log("the system files may hold a profile's values; the user's settings are not taken from them",
                  logger::Warning);
    } else if (!platform::writePlistAtomically(platform::handsetPath(DefaultProfileFilePath), GetCurrentSettings())) {
      // Without a stored snapshot the user's settings could not come back: leave them in force.
      logger::Log("could not store the user's settings; profile " + std::to_string(newProf) + " not applied",
                  logger::Error);
      return;
    }
  }
  ApplySettingsOfProfileId(newProf, oldProf);
}

void settingsManager::ApplySettingsOfProfileId(int newProfileId, int oldPf) {
  logger::Log("applying profile newProf:" + std::to_string(newProfileId) + " oldProf:" + std::to_string(oldPf),
              logger::Info);
  profile newProfile = profile::initFromId(newProfileId);
  // Restoring the user's settings: the profile that was in force tells which settings it set,
  // so that settings the user changed by hand since then are spared.
  std::optional<profile> expected;
  if (newProfileId == 0) {
    expected = profile::initFromId(oldPf);
  }
  if (!newProfile.IsInitialized()) {
    return;
  }
  // Recorded before the first system file is touched and ended by the write of "CurrentProfile":
  // a start after an interruption in between finds it and puts the user's settings back.
  if (!configManager::SetProfileBeingApplied(newProfileId, oldPf)) {
    logger::Log("could not record the application of profile " + std::to_string(newProfileId), logger::Error);
    return;
  }
  ApplyProfileSettings(newProfile, expected ? &*expected : nullptr);
  configManager::SetCurrentProfile(newProfileId);
}

void settingsManager::ApplyProfileSettings(const profile& newProfile, const profile* oldPfInfo) {
  newProfile.Print();
  ApplySpringBoardSettings(newProfile, oldPfInfo);
  ApplyPhonePlistSettings(newProfile, oldPfInfo);
  ApplyEmailPlistSettings(newProfile, oldPfInfo);
  ApplySoundsPlistSettings(newProfile, oldPfInfo);
  ApplyPushNotification(newProfile, oldPfInfo);
}

PlistValue settingsManager::GetCurrentSettings() {
  PlistValue settings = PlistValue::dictionary();
  AddSpringBoardSettings(settings);
  AddEmailPlistSettings(settings);
  AddPhonePlistSettings(settings);
  AddSoundsPlistSettings(settings);
  // Push notifications are always on in the user's own settings.
  settings.set(PushNotificationEnabled, true);
  return settings;
}

void settingsManager::ApplySpringBoardSettings(const profile& newProfile, const profile* expProfile) {
  applyFile(SpringBoardFile, newProfile, expProfile);
}

void settingsManager::ApplyPhonePlistSettings(const profile& newProfile, const profile* expProfile) {
  applyFile(PhoneFile, newProfile, expProfile);
}

void settingsManager::ApplyEmailPlistSettings(const profile& newProfile, const profile* expProfile) {
  applyFile(EmailFile, newProfile, expProfile);
}

void settingsManager::ApplySoundsPlistSettings(const profile& newProfile, const profile* expProfile) {
  applyFile(SoundsFile, newProfile, expProfile);
}

void settingsManager::ApplyPushNotification(const profile& newProfile, const profile* expProfile) {
  RunSystemCommand({"/bin/launchctl", newProfile.PushNotification() ? "load" : "unload", PushServicePlist});
}

void settingsManager::AddSpringBoardSettings(PlistValue& target) {
  addFromFile(SpringboardPreferencesFilePath,
              {{RingtoneKey, "system:Harp"},
               {VibrateKey, true},
               {LockUnlockSoundKey, true},
               {CalAlarmSoundKey, "/Applications/MobileCal.app/alarm.aiff"},
               {SmsSoundKey, std::int64_t{1}}},
              target);
}

void settingsManager::AddPhonePlistSettings(PlistValue& target) {
  addFromFile(PhonePreferencesFilePath, {{VoiceMailKey, true}}, target);
}

void settingsManager::AddEmailPlistSettings(PlistValue& target) {
  addFromFile(MailPreferencesFilePath, {{NewMailKey, true}, {SentMailKey, true}}, target);
}

void settingsManager::AddSoundsPlistSettings(PlistValue& target) {
  addFromFile(SoundsPreferencesFilePath, {{KeyboardSoundKey, true}}, target);
}
