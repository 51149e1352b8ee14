/*
 * Resolves the handset directory a subcommand names, checks that it holds a laid-out handset, and
 * only then selects it as this process's handset root.
 */
#include "handset/run/HandsetDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "handset/core/RootArgument.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/Hardware.h"
#include "shared/Paths.h"

namespace handset {

// Both the app bundle directory and the directory that holds the hardware state file must exist;
// the files themselves are not checked.
bool holdsHandset(const std::string& directory) {
  return platform::isDirectory(platform::handsetPathUnder(directory, AppBundlePath)) &&
         platform::isDirectory(
             platform::parentDirectory(platform::handsetPathUnder(directory, platform::HardwareStateFilePath)));
}

std::optional<std::string> findHandset(const std::vector<std::string>& arguments, std::size_t index,
                                       const std::string& usage, std::string& failure) {
  auto directory = handsetDirectoryArgument(arguments, index);
  if (!directory) {
    failure = "no handset directory given; usage: " + usage + " (or set HUSHWELL_ROOT)";
    return std::nullopt;
  }
  std::error_code error;
  // canonical fails on a path that does not exist, so that error is reported as a missing
  // directory; on success the root is absolute, with links resolved.
  std::filesystem::path resolved = std::filesystem::canonical(*directory, error);
  if (error) {
    failure = *directory + " does not exist; lay out a handset there with: handset init " + *directory;
    return std::nullopt;
  }
  std::string root = resolved.string();
  if (!platform::isDirectory(root) || !holdsHandset(root)) {
    failure = *directory + " holds no handset; lay one out in a new directory with: handset init DIR";
    return std::nullopt;
  }
  // Reached only after every check has passed, so a failed lookup never selects a root.
  if (!selectHandsetRoot(root)) {
    failure = "could not select " + root + " as the handset root";
    return std::nullopt;
  }
  return root;
}

}  // namespace handset
