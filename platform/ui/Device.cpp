/*
 * Each call asks platform::deviceIdentity anew and moves its five values into a fresh Device, so a
 * changed hardware file shows on the next call.
 */
#include "platform/ui/Device.h"

#include "platform/Hardware.h"

namespace ui {

Device Device::currentDevice() {
  platform::DeviceIdentity identity = platform::deviceIdentity();
  Device device;
  device.uniqueIdentifier_ = std::move(identity.uniqueIdentifier);
  device.model_ = std::move(identity.model);
  device.name_ = std::move(identity.name);
  device.systemName_ = std::move(identity.systemName);
  device.systemVersion_ = std::move(identity.systemVersion);
  return device;
}

}  // namespace ui
