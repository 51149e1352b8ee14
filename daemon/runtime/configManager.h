#pragma once

#include <optional>
#include <string>

#include "platform/PlistValue.h"

// The daemon's access to the user's settings (written by the app, read here) and to its own
// state file (written only here). Both are cached; the state cache is the master copy while the
// process runs and every setter stores it whole.
class configManager {
 public:
  // Reads both files into the caches, unless an earlier access did (the first access reads them).
  static void Load();
  // Drops both caches and reads both files again.
  static void RefreshAll();
  // Reads the settings file again; the daemon state stays as it is.
  static void Refresh();
  // Sets key to value in dictionary and stores the dictionary whole and atomically at path.
  static void Write(const std::string& key, const platform::PlistValue& value, platform::PlistValue& dictionary,
                    const std::string& path);

  // The daemon's state.
  static int GetCurrentApplicableScheduleValueInPlist();
  static void SetCurrentApplicableSchedule(int scheduleId);
  static int CurrentProfile();
  // Records the profile in force; an application in progress ends with it, in the same write.
  static void SetCurrentProfile(int profileId);
  // The application of a profile in progress, stored before the first system file is touched,
  // so that a start after an interruption knows what the system files may hold.
  struct ProfileApplication {
    int profileBeingApplied;
    int profileBeingReplaced;
  };
  static std::optional<ProfileApplication> GetProfileBeingApplied();
  // False, with the record not kept, when the state file could not be stored.
  static bool SetProfileBeingApplied(int newProfileId, int oldProfileId);
  static bool IsManualMode();
  static void SetManualMode(bool on);
  static std::optional<double> GetDateUntilWhichManulModeIsApplied();
  static void SetDateUntilWhichManulModeIsApplied(double unixSeconds);
  // Stores "no end": manual mode then counts as expired at the next decision.
  static void RemoveDateUntilWhichManulModeIsApplied();
  static bool GetBypassSwitchStatus();
  static void SetBypassSwitchStatus(bool on);
  static bool GetSilentSwitchStatus();
  static void SetSilentSwitchStatus(bool on);

  // The user's settings.
  static bool AppEnabled();
  static bool IsAutomaticMode();
  static bool CalendarEnabled();
  static int CalendarProfile();
  static int ManualProfile();
  static std::optional<double> GetDateUntilWhichManulModeIsAppliedFromUI();
  static std::optional<std::string> GetSilentStringKeyword();
  static bool IsStatusIconEnabled();
  static const platform::PlistValue* SettingsDict();

  // Read afresh on every call.
  static std::optional<platform::PlistValue> GetActiveCalendarList();
  static std::optional<platform::PlistValue> GetProfile(int profileId);
};
