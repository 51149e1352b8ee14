/*
 * Fixes where each shared file sits inside a handset root, in three groups: the app bundle under
 * /Applications, the data directory under /private/var/mobile/Library/Hushwell, and the handset's
 * own system files. Each constant is a full path starting with "/", so joining it to the root is
 * plain concatenation; the console test builds the same files by appending these strings to the
 * root.
 */
#pragma once

// Handset paths of the files the three programs share. They are absolute handset paths:
// platform::handsetPath() resolves them under the handset root.

inline constexpr const char* AppBundlePath = "/Applications/Hushwell.app";
inline constexpr const char* SettingsFilePath = "/Applications/Hushwell.app/settings.plist";
inline constexpr const char* DaemonSettingsFilePath = "/Applications/Hushwell.app/daemonsettings.plist";
inline constexpr const char* ScheduleFilePath = "/Applications/Hushwell.app/configs/schedule.plist";
inline constexpr const char* ProfilesFilePath = "/Applications/Hushwell.app/configs/profiles.plist";
inline constexpr const char* CalendarsFilePath = "/Applications/Hushwell.app/configs/calendars.plist";
// A bundle file that DeviceRoot does not count among the owner's files, so each installation
// replaces it.
inline constexpr const char* CreditsFilePath = "/Applications/Hushwell.app/configs/credits.plist";
inline constexpr const char* ModifiedSoundBehaviourFilePath =
    "/Applications/Hushwell.app/configs/.SystemSoundBehaviour.plist";

inline constexpr const char* DataDirectoryPath = "/private/var/mobile/Library/Hushwell";
inline constexpr const char* DefaultProfileFilePath = "/private/var/mobile/Library/Hushwell/defaultProfile.plist";
// The console test stores the system's table here before installing the modified one, then expects
// the reset to put the system's table back.
inline constexpr const char* OrigSoundBehaviourBackupFilePath =
    "/private/var/mobile/Library/Hushwell/.OrigSystemSoundBehaviour.plist";
// Same file names as SettingsFilePath and ScheduleFilePath but in the data directory, so they are
// separate files from those in the bundle.
inline constexpr const char* EarlierSettingsFilePath = "/private/var/mobile/Library/Hushwell/settings.plist";
inline constexpr const char* EarlierScheduleFilePath = "/private/var/mobile/Library/Hushwell/schedule.plist";

// Log files: the process letter takes the place of %s, the rotation number that of %d.
inline constexpr const char* InfoLogFileFormat = "/private/var/mobile/Library/Hushwell/Info%s.plist";
inline constexpr const char* InfoLogRotatedFileFormat = "/private/var/mobile/Library/Hushwell/Info%s%d.plist";
inline constexpr const char* WarningLogFileFormat = "/private/var/mobile/Library/Hushwell/Warn%s.plist";
inline constexpr const char* WarningLogRotatedFileFormat = "/private/var/mobile/Library/Hushwell/Warn%s%d.plist";
inline constexpr const char* ErrorLogFileFormat = "/private/var/mobile/Library/Hushwell/Error%s.plist";
inline constexpr const char* ErrorLogRotatedFileFormat = "/private/var/mobile/Library/Hushwell/Error%s%d.plist";

// Files of the handset's own software that Hushwell reads or rewrites.
inline constexpr const char* CalendarDatabasePath = "/private/var/mobile/Library/Calendar/Calendar.sqlitedb";
// Under /User/Library rather than /private/var/mobile/Library, unlike the other system preference
// files.
inline constexpr const char* AccountSettingsFilePath = "/User/Library/Preferences/com.apple.accountsettings.plist";
inline constexpr const char* SystemPreferencesDirectoryPath = "/private/var/mobile/Library/Preferences";
inline constexpr const char* SpringboardPreferencesFilePath =
    "/private/var/mobile/Library/Preferences/com.apple.springboard.plist";
inline constexpr const char* PhonePreferencesFilePath =
    "/private/var/mobile/Library/Preferences/com.apple.mobilephone.plist";
inline constexpr const char* MailPreferencesFilePath =
    "/private/var/mobile/Library/Preferences/com.apple.mobilemail.plist";
inline constexpr const char* SoundsPreferencesFilePath =
    "/private/var/mobile/Library/Preferences/com.apple.preferences.sounds.plist";
// DeviceRoot writes this file only when it is missing.
inline constexpr const char* SystemSoundBehaviourFilePath =
    "/System/Library/PrivateFrameworks/Celestial.framework/SystemSoundBehaviour.plist";
