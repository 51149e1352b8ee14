#pragma once

#include <optional>
#include <string>

namespace handset {

// Where Hushwelld is: HUSHWELL_DAEMON when set; else beside the `handset` program (installed
// together in one bin directory); else in the build tree ("daemon/Hushwelld" beside
// "handset/handset"). None, with `failure` saying what to do, when it is in none of them.
std::optional<std::string> findDaemonProgram(std::string& failure);

}  // namespace handset
