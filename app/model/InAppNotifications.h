#pragma once

// Names of the notifications that travel only inside the app (the in-process centre). Three of
// them share their text with system-wide names of the daemon.

// The automatic-mode setting changed; the main screen adds or removes the schedule rows.
inline constexpr const char* AutomaticValueChangedInAppNotification = "automaticvaluechanged";
// The daemon applied another profile or the ringer switch moved; the status row redraws.
inline constexpr const char* AppStatusChangedInAppNotification = "appstatuschanged";
// Manual mode was switched on; the manual end-time rows set the end and tell the daemon.
inline constexpr const char* ManualSwitchedOnInAppNotification = "com.brindlewerk.ManualSwitchedOn";
// The daemon installed or removed the ringer-switch bypass; the bypass row redraws.
inline constexpr const char* ByPassSilentSwitchFixDoneInAppNotification = "com.brindlewerk.ByPassSilentSwitchFixDone";
// The daemon's applicable schedule changed; the main screen redraws the schedule marks.
inline constexpr const char* ActiveScheduleChangedInAppNotification = "com.brindlewerk.ActiveScheduleChanged";
