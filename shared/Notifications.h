#pragma once

// Names of the system-wide notifications. Observers compare them without regard to case.

// Posted by the app, observed by the daemon.
inline constexpr const char* ScheduleChangedNotification = "com.brindlewerk.schedulechanged";
inline constexpr const char* RunHushwelldNotification = "com.brindlewerk.runhushwelld";
inline constexpr const char* ProfileChangedNotification = "com.brindlewerk.profilechanged";
inline constexpr const char* ManualSwitchedOnNotification = "com.brindlewerk.ManualSwitchedOn";
inline constexpr const char* ManualSwitchedOffNotification = "com.brindlewerk.ManualSwitchedOff";
inline constexpr const char* ManualProfileChangedNotification = "com.brindlewerk.ManualProfileChanged";
inline constexpr const char* ByPassSilentSwitchOnNotification = "com.brindlewerk.ByPassSilentSwitchOn";
inline constexpr const char* ByPassSilentSwitchOffNotification = "com.brindlewerk.ByPassSilentSwitchOff";

// Posted by outside parties, observed by the daemon.
inline constexpr const char* ManualModeRequestOnNotification = "com.brindlewerk.manualModeRequestOn";
inline constexpr const char* ManualModeRequestOffNotification = "com.brindlewerk.manualModeRequestOff";

// Posted by the system when the hardware ringer switch moves.
inline constexpr const char* RingerStateNotification = "com.apple.springboard.ringerstate";

// Posted by the daemon, observed by the app.
inline constexpr const char* ActiveScheduleChangedNotification = "com.brindlewerk.ActiveScheduleChanged";
inline constexpr const char* StatusChangedNotification = "com.brindlewerk.statusChanged";
inline constexpr const char* ByPassSilentSwitchFixDoneNotification = "com.brindlewerk.ByPassSilentSwitchFixDone";

// Posted by the daemon for outside parties.
inline constexpr const char* RingerToggleStatusOnNotification = "com.brindlewerk.ringerToggleStatusOn";
inline constexpr const char* RingerToggleStatusOffNotification = "com.brindlewerk.ringerToggleStatusOff";

// Posted by the app for outside parties.
inline constexpr const char* RingerOnNotification = "com.brindlewerk.ringerOn";
inline constexpr const char* RingerOffNotification = "com.brindlewerk.ringerOff";
inline constexpr const char* VibrateOnNotification = "com.brindlewerk.vibrateOn";
inline constexpr const char* VibrateOffNotification = "com.brindlewerk.vibrateOff";
inline constexpr const char* DisableStatusIconNotification = "com.brindlewerk.DisableStatusIcon";
inline constexpr const char* EnableStatusIconNotification = "com.brindlewerk.EnableStatusIcon";
