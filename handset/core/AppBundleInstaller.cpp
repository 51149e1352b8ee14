/*
 * Copies an app bundle into the handset root by walking it recursively, making each directory
 * before its contents and writing each regular file as a new handset file.
 */
#include "handset/core/AppBundleInstaller.h"

#include <sys/stat.h>

#include "handset/core/LayoutFiles.h"
#include "platform/FileSystem.h"
#include "shared/Paths.h"

namespace handset {
namespace {

// Bundles are shallow; a deeper tree means a loop or a mistake, not an app.
constexpr int MaxDepth = 16;

bool copyTree(const std::string& source, const std::string& handsetTarget, int depth, std::string& failure) {
  // depth counts directories below the bundle root, which is 0, so levels 0 to 16 (17 in all) are
  // copied before the copy stops with a failure.
  if (depth > MaxDepth) {
    failure = "the app bundle is nested too deeply at " + source;
    return false;
  }
  if (!makeHandsetDirectory(handsetTarget, failure)) {
    return false;
  }
  auto names = platform::listDirectory(source);
  if (!names) {
    failure = "could not read the directory " + source;
    return false;
  }
  for (const std::string& name : *names) {
    std::string from = source + "/" + name;
    std::string to = handsetTarget + "/" + name;
    struct stat info {};
    // lstat reports a symbolic link as a link, so a link to a file or directory fails both tests
    // below and is refused instead of followed.
    if (::lstat(from.c_str(), &info) != 0) {
      failure = "could not read " + from;
      return false;
    }
    if (S_ISDIR(info.st_mode)) {
      if (!copyTree(from, to, depth + 1, failure)) {
        return false;
      }
      continue;
    }
    if (!S_ISREG(info.st_mode)) {
      failure = "the app bundle holds something other than files and directories: " + from;
      return false;
    }
    auto content = platform::readFile(from);
    if (!content) {
      failure = "could not read " + from;
      return false;
    }
    // Only the owner's execute bit decides: a file of mode 0700 becomes 0755, and one of 0640
    // becomes 0644.
    unsigned mode = (info.st_mode & S_IXUSR) != 0 ? 0755 : 0644;
    if (!writeNewHandsetFile(to, *content, mode, failure)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool installAppBundle(const std::string& packagingDirectory, std::string& failure) {
  return copyTree(packagingDirectory + "/Hushwell.app", AppBundlePath, 0, failure);
}

}  // namespace handset
