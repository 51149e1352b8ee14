#pragma once

#include <string>

// The handset's own files as they come from the factory, written under the current handset root.
namespace handset {

// The four sound preference files in "/private/var/mobile/Library/Preferences", in the binary
// format, with factory values for the sound keys and other keys of the system beside them.
bool writeSystemPreferences(std::string& failure);

// The system's own, untouched sound-behaviour table.
bool writeSystemSoundBehaviour(std::string& failure);

// The accounts list "com.apple.accountsettings.plist".
bool writeAccountSettings(std::string& failure);

// "hardware.plist": the ringer switch set to ring and the device's identity.
bool writeHardwareState(std::string& failure);

}  // namespace handset
