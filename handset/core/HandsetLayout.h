#pragma once

#include <string>

namespace handset {

// Lays out a fresh handset under the current handset root (HUSHWELL_ROOT): the app bundle from
// the packaging directory, the system's factory files, the accounts list, the calendar database,
// the hardware state, the command stand-ins and the run-time directories of the simulator. The
// daemon's data directory is left for the daemon to make. On failure, `failure` says what failed.
bool layOutHandset(const std::string& packagingDirectory, std::string& failure);

}  // namespace handset
