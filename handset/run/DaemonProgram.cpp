/*
 * Finds the Hushwelld executable, first from the HUSHWELL_DAEMON variable and otherwise from two
 * fixed places relative to the running program. A path is accepted only when this process can
 * execute it.
 */
#include "handset/run/DaemonProgram.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace handset {
namespace {

bool isProgram(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

}  // namespace

std::optional<std::string> findDaemonProgram(std::string& failure) {
  // A set but empty variable counts as unset; a non-empty one that cannot be run is an error, and
  // no search follows.
  if (const char* override = std::getenv("HUSHWELL_DAEMON"); override != nullptr && *override != '\0') {
    if (isProgram(override)) {
      return std::string(override);
    }
    failure = std::string("HUSHWELL_DAEMON (") + override + ") is not a program that can be run";
    return std::nullopt;
  }
  std::error_code error;
  // When /proc/self/exe cannot be read, both relative candidates are skipped and the failure
  // message is given.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    for (const std::filesystem::path& candidate :
         {self.parent_path() / "Hushwelld", self.parent_path() / ".." / "daemon" / "Hushwelld"}) {
      std::string path = candidate.lexically_normal().string();
      if (isProgram(path)) {
        return path;
      }
    }
  }
  failure = "cannot find Hushwelld beside the handset program; build it, or set HUSHWELL_DAEMON to its path";
  return std::nullopt;
}

}  // namespace handset
