#include "daemon/profiles/SilentSwitch.h"

#include "daemon/runtime/configManager.h"
#include "platform/Hardware.h"

// FIXME: installing and removing the bypass come with the profile writer.
void FixSilentSwitch() {}

void UnfixSilentSwitch() {}

void KillMediaServer() {}

void WriteSilentSwitchStatus() { configManager::SetSilentSwitchStatus(platform::ringerState()); }
