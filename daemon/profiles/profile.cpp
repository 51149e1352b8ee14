/*
 * Builds a profile's settings collection from one of two stored sources and mirrors it into typed
 * fields. initFromId reads the snapshot file as it stands for DefaultProfileId, or else looks up
 * the id's entry in the profiles file and passes it through ConvertSettingsToProfileDict. That
 * function turns the app's enabled flags into system preference keys and values. PopulateValues
 * then keeps the collection and fills the fields. Any source that is missing or unreadable leaves
 * the record uninitialised with its default fields, and every file is read with links refused.
 */
#include "daemon/profiles/profile.h"

#include <climits>

#include "daemon/runtime/ValueDescription.h"
#include "daemon/runtime/logger.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

using platform::PlistValue;

namespace {

// The ring tone that belongs to no existing tone, so that calls ring silently.
constexpr const char* SilentRingtone = "system:Moracal";
// Written as the calendar alarm sound when the stored calendar flag is true. A false or absent
// flag writes an empty string instead, so this key is always present in a converted collection.
constexpr const char* CalendarAlarmTone = "/Applications/MobileCal.app/alarm.aiff";

// Copies a stored boolean under the system key. A value of another type is left out, so the
// matching system setting stays as it is rather than receiving something of the wrong kind.
void copyBoolean(const PlistValue& stored, const char* storedKey, PlistValue& collection, const char* systemKey) {
  const PlistValue* value = stored.find(storedKey);
  // A stored false is copied as false. Only an absent key or a non-boolean value leaves the system
  // key out, so that setting is not governed by the profile.
  if (value != nullptr && value->type() == platform::PlistType::Boolean) {
    collection.set(systemKey, *value);
  }
}

// An absent flag counts as false, so a stored profile with no CallEnabled rings silently and one
// with no SmsAlertEnabled gets sms sound 0.
bool storedFlag(const PlistValue& stored, const char* key) { return stored.booleanFor(key).value_or(false); }

// The text-message sound to keep when a profile allows it: the system's current one, else 1.
std::int64_t currentSmsSound(const std::optional<PlistValue>& springboard) {
  // springboard is empty when the preferences file could not be read. That case, a missing key and
  // a non-integer sound all fall through to 1.
  if (springboard) {
    const PlistValue* sound = springboard->find(SmsSoundKey);
    if (sound != nullptr && sound->type() == platform::PlistType::Integer) {
      return *sound->asInteger();
    }
  }
  return 1;
}

}  // namespace

// In every failing branch below, collection stays empty, so PopulateValues returns at once and the
// record keeps initialized false.
profile profile::initFromId(int profileId) {
  profile record;
  record.profileId = profileId;
  std::optional<PlistValue> collection;
  // The snapshot of the user's own settings is already in system keys, so it is taken without
  // conversion, extra keys included.
  if (profileId == DefaultProfileId) {
    collection =
        platform::readPlistDictionary(platform::handsetPath(DefaultProfileFilePath), platform::LinkPolicy::Refuse);
  } else {
    logger::Log("getting profile from plist for id: " + std::to_string(profileId), logger::Info);
    auto profiles =
        platform::readPlistDictionary(platform::handsetPath(ProfilesFilePath), platform::LinkPolicy::Refuse);
    if (!profiles) {
      logger::Log("could not find profiles plist", logger::Error);
    } else {
      logger::Log("found profiles plist", logger::Info);
      // Profiles are keyed by the id's decimal text, so id 1 looks up "1". An entry that is not a
      // dictionary counts as missing.
      const PlistValue* stored = profiles->find(std::to_string(profileId));
      if (stored == nullptr || !stored->isDictionary()) {
        logger::Log("could not find profile in profiles plist", logger::Error);
      } else {
        logger::Log("found profile " + std::to_string(profileId), logger::Info);
        collection = ConvertSettingsToProfileDict(*stored);
      }
    }
  }
  record.PopulateValues(collection);
  return record;
}

PlistValue profile::ConvertSettingsToProfileDict(const PlistValue& stored) {
  // Read once per conversion, only to keep the current sms sound when the profile allows sms
  // alerts.
  auto springboard = platform::readPlistDictionary(platform::handsetPath(SpringboardPreferencesFilePath),
                                                   platform::LinkPolicy::Refuse);
  PlistValue collection = PlistValue::dictionary();
  if (auto name = stored.stringFor(NameKey)) {
    collection.set(NameKey, *name);
  }
  // Only a false or absent call flag sets the ring tone. With calls allowed the key is left out,
  // so the user's ring tone is not governed.
  if (!storedFlag(stored, CallEnabledKey)) {
    collection.set(RingtoneKey, SilentRingtone);
  }
  collection.set(CalAlarmSoundKey, storedFlag(stored, CalAlertEnabledKey) ? CalendarAlarmTone : "");
  copyBoolean(stored, KeyboardSoundEnabledKey, collection, KeyboardSoundKey);
  copyBoolean(stored, LockUnLockSoundEnabledKey, collection, LockUnlockSoundKey);
  copyBoolean(stored, NewMailEnabledKey, collection, NewMailKey);
  copyBoolean(stored, SentMailEnabledKey, collection, SentMailKey);
  // Example: SmsAlertEnabled true with a springboard sms-sound of 4 stores 4. True with no
  // readable integer stores 1. False or absent stores 0, always as a 64-bit integer.
  collection.set(SmsSoundKey, storedFlag(stored, SmsAlertEnabledKey) ? currentSmsSound(springboard) : std::int64_t{0});
  copyBoolean(stored, VibrateEnabledKey, collection, VibrateKey);
  copyBoolean(stored, VoiceMailenabledKey, collection, VoiceMailKey);
  // The push flag is always written, false when absent, under a key name other than the stored
  // one.
  collection.set(PushNotificationEnabled, storedFlag(stored, PushNotificationEnabledKey));
  return collection;
}

// An empty collection leaves every field and initialized untouched.
void profile::PopulateValues(const std::optional<PlistValue>& collection) {
  if (!collection) {
    return;
  }
  // The whole collection is kept, keys no field mirrors included, so GetSettingsCollection returns
  // exactly what was read or converted.
  valueCollection = collection;
  const PlistValue& values = *valueCollection;
  // Tones stay empty when their key is absent, and booleans default to false.
  ringtone = values.stringFor(RingtoneKey);
  calendarAlertTone = values.stringFor(CalAlarmSoundKey);
  keyboardSound = values.booleanFor(KeyboardSoundKey).value_or(false);
  lockUnlockSound = values.booleanFor(LockUnlockSoundKey).value_or(false);
  newEmail = values.booleanFor(NewMailKey).value_or(false);
  vibrate = values.booleanFor(VibrateKey).value_or(false);
  voicemail = values.booleanFor(VoiceMailKey).value_or(false);
  pushNotification = values.booleanFor(PushNotificationEnabled).value_or(false);
  // An sms sound outside the int32 range, or of another type, leaves smsSound at its previous
  // value (0 for a new record) rather than truncating it.
  if (auto sound = values.integerFor(SmsSoundKey); sound && *sound >= INT32_MIN && *sound <= INT32_MAX) {
    smsSound = static_cast<std::int32_t>(*sound);
  }
  // Set even when the collection held none of the known keys: it only tells that a collection was
  // found.
  initialized = true;
}

void profile::Print() const {
  // Absent tones print as (null) and booleans as 1 or 0.
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  logger::Log("ringtone: " + ringtone.value_or("(null)") + ", calendarAlert: " + calendarAlertTone.value_or("(null)") +
                  ", keyboard:" + flag(keyboardSound) + ", lockunlock:" + flag(lockUnlockSound) +
                  ", newMail:" + flag(newEmail) + ",smsAlert:" + std::to_string(smsSound) +
                  ",vibrate:" + flag(vibrate) + ",voicemail:" + flag(voicemail) +
                  ",push notification:" + flag(pushNotification) + ", id:" + std::to_string(profileId),
              logger::Info);
}
