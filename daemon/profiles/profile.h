#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/PlistValue.h"

// One sound profile at the moment it is applied: its settings collection, keyed by the
// system's own preference keys, and the fields that mirror it.
class profile {
 public:
  // Builds the record of a profile id: 0 reads the snapshot of the user's own settings, any
  // other id the stored profile, converted. A record that found nothing reports not initialised.
  static profile initFromId(int profileId);
  // Converts a stored profile (the app's keys) into a settings collection (the system's keys).
  static platform::PlistValue ConvertSettingsToProfileDict(const platform::PlistValue& storedProfile);

  void PopulateValues(const std::optional<platform::PlistValue>& collection);
  void Print() const;

  const std::optional<platform::PlistValue>& GetSettingsCollection() const { return valueCollection; }
  int GetProfileId() const { return profileId; }
  bool IsInitialized() const { return initialized; }
  bool PushNotification() const { return pushNotification; }
  const std::optional<std::string>& RingTone() const { return ringtone; }
  const std::optional<std::string>& CalendarAlertTone() const { return calendarAlertTone; }
  bool KeyBoardSoundEnabled() const { return keyboardSound; }
  bool LockUnlockSoundEnabled() const { return lockUnlockSound; }
  bool NewMailEnabled() const { return newEmail; }
  std::int32_t SMSSound() const { return smsSound; }
  bool VibrateEnabled() const { return vibrate; }
  bool VoiemailEnabled() const { return voicemail; }

 private:
  std::optional<std::string> ringtone;
  std::optional<std::string> calendarAlertTone;
  bool keyboardSound = false;
  bool lockUnlockSound = false;
  bool newEmail = false;
  std::int32_t smsSound = 0;
  bool vibrate = false;
  bool voicemail = false;
  bool pushNotification = false;
  bool initialized = false;
  std::optional<platform::PlistValue> valueCollection;
  int profileId = 0;
};
