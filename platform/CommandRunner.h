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

// Runs a program as runCommand does, detached from this process's terminal: in a session of its
// own, standard input from /dev/null, standard output and error to the system log under the
// program's name (to /dev/null when there is no system log). For programs that must neither read
// the keys of nor draw over a full-screen terminal program, such as the address opener.
std::optional<int> runDetachedCommand(const std::vector<std::string>& arguments);

// Where runCommand would find a program; none when it is not there.
std::optional<std::string> resolveCommand(const std::string& program);

}  // namespace platform
