#pragma once

// Well-known ids shared by the daemon, the app and the upgrader.

inline constexpr int DefaultProfileId = 0;
inline constexpr int SilentProfileId = 1;
inline constexpr int DefaultScheduleIdWhenNoScheduleIsApplicable = 0;
inline constexpr int CalenderScheduleId = -1;
inline constexpr int ManualScheduleId = -2;
// "CurrentSchedule" holds this while manual mode is in force.
inline constexpr int ManualEventId = 99999;

// Seconds that manual mode lasts when an outside party switches it on.
inline constexpr int DefaultSecondsToBeAddedForManualMode = 604800;
// Seconds after start-up given to manual mode as its end when none is stored.
inline constexpr int DefaultManualModeEndAfterStartSeconds = 86400;
