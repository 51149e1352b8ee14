#pragma once

#include <string>

// The handset's hardware state, kept by the platform in
// "$ROOT/private/var/run/handset/hardware.plist".
namespace platform {

inline constexpr const char* HardwareStateFilePath = "/private/var/run/handset/hardware.plist";

// The ringer switch: true when it is set to ring. No file or no value counts as ring.
bool ringerState();

struct DeviceIdentity {
  std::string uniqueIdentifier;
  std::string model;
  std::string name;
  std::string systemName;
  std::string systemVersion;
};

// Absent values are empty.
DeviceIdentity deviceIdentity();

}  // namespace platform
