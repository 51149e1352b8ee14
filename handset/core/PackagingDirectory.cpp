/*
 * Finds the packaging directory by trying, in turn, an environment override, the copy installed
 * relative to the running program and a path built into the program. A candidate is accepted only
 * when it holds Hushwell.app/settings.plist.
 */
#include "handset/core/PackagingDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"

namespace handset {
namespace {

bool holdsAppBundle(const std::string& directory) {
  return platform::fileExists(directory + "/Hushwell.app/settings.plist");
}

std::optional<std::string> installedDirectory() {
  std::error_code error;
  // /proc/self/exe links to the running program, so from /usr/local/bin/handset the result is
  // /usr/local/share/hushwell/packaging.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::nullopt;
  }
  return (program.parent_path() / ".." / "share" / "hushwell" / "packaging").lexically_normal().string();
}

}  // namespace

std::optional<std::string> findPackagingDirectory(std::string& failure) {
  const char* override = std::getenv("HUSHWELL_PACKAGING_DIR");
  // An empty variable counts as unset and falls through to the other candidates.
  if (override != nullptr && *override != '\0') {
    if (holdsAppBundle(override)) {
      return std::string(override);
    }
    failure = std::string("HUSHWELL_PACKAGING_DIR (") + override + ") holds no Hushwell.app/settings.plist";
    return std::nullopt;
  }
  if (auto installed = installedDirectory(); installed && holdsAppBundle(*installed)) {
    return installed;
  }
  if (holdsAppBundle(HUSHWELL_SOURCE_PACKAGING_DIR)) {
    return std::string(HUSHWELL_SOURCE_PACKAGING_DIR);
  }
  failure = "found no installed files (Hushwell.app); set HUSHWELL_PACKAGING_DIR to the packaging directory";
  return std::nullopt;
}

}  // namespace handset
