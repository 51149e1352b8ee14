#pragma once

// The ringer-switch bypass: replacing the system's sound-behaviour table makes the hardware
// ringer switch ineffective; the backup puts the system's own table back.
void FixSilentSwitch();
void UnfixSilentSwitch();
void KillMediaServer();
void WriteSilentSwitchStatus();
