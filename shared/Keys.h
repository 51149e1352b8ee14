/*
 * Names the keys under which the programs store values in their shared property-list files,
 * grouped by the file that holds them. The strings, spelling included, are what files on a handset
 * already contain, so renaming one makes existing files read as if the key were absent. Some
 * groups describe layouts that are read but no longer written, and the last groups are the handset
 * system's own keys, which these programs read or rewrite but do not choose.
 */
#pragma once

// Keys of the shared property-list files.

// settings.plist
inline constexpr const char* AppEnabledKey = "AppEnabled";
inline constexpr const char* AutomaticEnabledKey = "AutomaticEnabled";
inline constexpr const char* CalSyncEnabledKey = "CalSyncEnabled";
inline constexpr const char* CalendarProfileKey = "CalendarProfile";
inline constexpr const char* IsManualKey = "isManual";
inline constexpr const char* DateUntilManualModeIsApplicableKey = "DateUntilManualModeIsApplicable";
inline constexpr const char* ManualModeProfileKey = "ManualModeProfile";
inline constexpr const char* DisableStatusIconKey = "DisableStatusIcon";
inline constexpr const char* NoCalmoraCalendarStringKey = "NoCalmoraCalendarString";

// The previous release's layout of settings.plist.
inline constexpr const char* WeekdayQuiteStartTimeKey = "WeekdayQuiteStartTime";
inline constexpr const char* WeekdayQuiteEndTimeKey = "WeekdayQuiteEndTime";
inline constexpr const char* WeekdayNightEnabledKey = "WeekdayNightEnabled";
inline constexpr const char* WeekendQuiteStartTimeKey = "WeekendQuiteStartTime";
inline constexpr const char* WeekendQuiteEndTimeKey = "WeekendQuiteEndTime";
inline constexpr const char* WeekendNightEnabledKey = "WeekendNightEnabled";

// daemonsettings.plist (also "isManual" and "DateUntilManualModeIsApplicable" above)
inline constexpr const char* CurrentScheduleKey = "CurrentSchedule";
// Holds a profile id: the console test stores 1 (SilentProfileId) and expects 0 (DefaultProfileId)
// once the reset has run.
inline constexpr const char* CurrentProfileKey = "CurrentProfile";
inline constexpr const char* ByPassSilentSwitchStatusKey = "ByPassSilentSwitchStatus";
inline constexpr const char* RingerToggleStatusKey = "ringerToggleStatus";
// Present only while a profile is being written into the system files: the profile being
// applied and the one it replaces.
inline constexpr const char* ProfileBeingAppliedKey = "ProfileBeingApplied";
inline constexpr const char* ProfileBeingReplacedKey = "ProfileBeingReplaced";

// schedule.plist entries
inline constexpr const char* NameKey = "Name";
inline constexpr const char* EnabledKey = "Enabled";
inline constexpr const char* StartTimeKey = "StartTime";
inline constexpr const char* EndTimeKey = "EndTime";
inline constexpr const char* ProfileKey = "Profile";
inline constexpr const char* RepeatInfoKey = "RepeatInfo";

// profiles.plist entries (also "Name" above)
inline constexpr const char* CallEnabledKey = "CallEnabled";
inline constexpr const char* VibrateEnabledKey = "VibrateEnabled";
inline constexpr const char* VoiceMailenabledKey = "VoiceMailenabled";
inline constexpr const char* NewMailEnabledKey = "NewMailEnabled";
inline constexpr const char* SentMailEnabledKey = "SentMailEnabled";
inline constexpr const char* CalAlertEnabledKey = "CalAlertEnabled";
inline constexpr const char* SmsAlertEnabledKey = "SmsAlertEnabled";
inline constexpr const char* LockUnLockSoundEnabledKey = "LockUnLockSoundEnabled";
inline constexpr const char* KeyboardSoundEnabledKey = "KeyboardSoundEnabled";
inline constexpr const char* PushNotificationEnabledKey = "PushNotificationEnabled";

// calendars.plist entries
inline constexpr const char* CalendarIdentifierKey = "identifier";
inline constexpr const char* CalendarNameKey = "name";

// The system's own preference keys (defaultProfile.plist and the system preference files).
inline constexpr const char* RingtoneKey = "ringtone";
inline constexpr const char* VibrateKey = "ring-vibrate";
inline constexpr const char* LockUnlockSoundKey = "lock-unlock";
inline constexpr const char* CalAlarmSoundKey = "calendar-alarm";
inline constexpr const char* SmsSoundKey = "sms-sound";
inline constexpr const char* NewMailKey = "PlayNewMailSound";
inline constexpr const char* SentMailKey = "PlaySentMailSound";
inline constexpr const char* VoiceMailKey = "VoicemailToneEnabled";
inline constexpr const char* KeyboardSoundKey = "keyboard";
// The same string as PushNotificationEnabledKey; the constant lacks the Key suffix, but both name
// one key.
inline constexpr const char* PushNotificationEnabled = "PushNotificationEnabled";

// com.apple.accountsettings.plist
inline constexpr const char* AccountsKey = "Accounts";
inline constexpr const char* AccountIdentifierKey = "Identifier";
inline constexpr const char* AccountDisplayNameKey = "DisplayName";
