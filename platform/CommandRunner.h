#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Runs a program with an argument vector, never through a shell, and waits for it.
//
// A program named by an absolute path resolves under the handset root. A bare name is looked up
// in "$ROOT/usr/bin", then "$ROOT/bin"; with the root at "/" the usual PATH is searched.
// Gives the exit status, or none when the program could not be started or died of a signal.
std::optional<int> runCommand(const std::vector<std::string>& arguments);

// Where runCommand would find a program; none when it is not there.
std::optional<std::string> resolveCommand(const std::string& program);

}  // namespace platform
