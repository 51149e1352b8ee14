#pragma once

// Start-up steps of the daemon that need nothing beyond its configuration and log.

// Makes sure the data directory exists, creating missing parents. Whether it exists afterwards
// is not reported: later log writes into it simply fail.
bool CreateLogDir();

// Removes the temporary files that the daemon's own atomic writes left behind when the process
// ended in the middle of one: only those of the files it writes, beside them, never through a
// link and never one that a live write still holds.
void RemoveLeftoversOfInterruptedWrites();

// Gives manual mode a default end one day from now when the daemon state has none. This does
// not switch manual mode on.
void SetDefaultManualModeEndDateIfAbsent();
