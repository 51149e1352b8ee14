#pragma once

// Start-up steps of the daemon that need nothing beyond its configuration and log.

// Makes sure the data directory exists, creating missing parents. Whether it exists afterwards
// is not reported: later log writes into it simply fail.
bool CreateLogDir();

// Gives manual mode a default end one day from now when the daemon state has none. This does
// not switch manual mode on.
void SetDefaultManualModeEndDateIfAbsent();
