#pragma once

#include <cstdint>

// The names of the handset bus that outside tools rely on, and the power messages.
namespace platform {

// System-wide notifications: signal Post(s name), posted by anyone.
inline constexpr const char* NotifyPath = "/net/hushwell/handset/Notify";
inline constexpr const char* NotifyInterface = "net.hushwell.handset.Notify";
inline constexpr const char* NotifyPostMember = "Post";

// Preference change notices: signal Changed(s domain, s key).
inline constexpr const char* PreferencesPath = "/net/hushwell/handset/Preferences";
inline constexpr const char* PreferencesInterface = "net.hushwell.handset.Preferences";
inline constexpr const char* PreferencesChangedMember = "Changed";

// The power service and its protocol: clients call Register() and Deregister(), receive signal
// Message(u message, x argument), acknowledge with AllowPowerChange(x argument) and ask for a
// power-up with SchedulePowerUp(d date), the date in seconds since 1970.
inline constexpr const char* PowerServiceName = "net.hushwell.handset.Power";
inline constexpr const char* PowerPath = "/net/hushwell/handset/Power";
inline constexpr const char* PowerInterface = "net.hushwell.handset.Power";
inline constexpr const char* PowerRegisterMember = "Register";
inline constexpr const char* PowerDeregisterMember = "Deregister";
inline constexpr const char* PowerMessageMember = "Message";
inline constexpr const char* PowerAllowPowerChangeMember = "AllowPowerChange";
inline constexpr const char* PowerSchedulePowerUpMember = "SchedulePowerUp";

// The power messages: the system will sleep (acknowledge), has powered on, may sleep (acknowledge).
inline constexpr uint32_t kIOMessageSystemWillSleep = 0xE0000280;
inline constexpr uint32_t kIOMessageSystemHasPoweredOn = 0xE0000300;
inline constexpr uint32_t kIOMessageCanSystemSleep = 0xE0000270;

}  // namespace platform
