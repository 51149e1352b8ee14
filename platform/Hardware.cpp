/*
 * Reads the hardware plist under the handset root afresh on every call. A missing file or key
 * falls back to ringing, or to empty text.
 */
#include "platform/Hardware.h"

#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"

namespace platform {

bool ringerState() {
  auto hardware = readPlistDictionary(handsetPath(HardwareStateFilePath));
  return hardware ? hardware->booleanFor("RingerState").value_or(true) : true;
}

DeviceIdentity deviceIdentity() {
  auto hardware = readPlistDictionary(handsetPath(HardwareStateFilePath)).value_or(PlistValue::dictionary());
  auto text = [&](const char* key) { return hardware.stringFor(key).value_or(""); };
  return {text("UniqueIdentifier"), text("Model"), text("Name"), text("SystemName"), text("SystemVersion")};
}

}  // namespace platform
