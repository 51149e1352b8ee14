#pragma once

#include "platform/PlistValue.h"

class profile;

// Makes a profile take effect by rewriting the system's sound preference files key by key.
// Leaving the user's own settings takes a snapshot of them first; returning to them spares
// every setting the user changed by hand in the meantime.
class settingsManager {
 public:
  // Applies newProf; oldProf is the profile in force, 0 or less for the user's own settings.
  static void ApplyProfile(int newProf, int oldProf);
  static void ApplySettingsOfProfileId(int newProfileId, int oldPf);
  static void ApplyProfileSettings(const profile& newProfile, const profile* oldPfInfo);
  // The user's current values of every key a profile governs.
  static platform::PlistValue GetCurrentSettings();

  static void ApplySpringBoardSettings(const profile& newProfile, const profile* expProfile);
  static void ApplyPhonePlistSettings(const profile& newProfile, const profile* expProfile);
  static void ApplyEmailPlistSettings(const profile& newProfile, const profile* expProfile);
  static void ApplySoundsPlistSettings(const profile& newProfile, const profile* expProfile);
  static void ApplyPushNotification(const profile& newProfile, const profile* expProfile);

  static void AddSpringBoardSettings(platform::PlistValue& target);
  static void AddPhonePlistSettings(platform::PlistValue& target);
  static void AddEmailPlistSettings(platform::PlistValue& target);
  static void AddSoundsPlistSettings(platform::PlistValue& target);
};
