#include "handset/core/InitCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "handset/core/HandsetLayout.h"
#include "handset/core/PackagingDirectory.h"
#include "handset/core/RootArgument.h"
#include "platform/FileSystem.h"

namespace handset {
namespace {

int report(const std::string& message) {
  std::cerr << "handset init: " << message << "\n";
  return 1;
}

constexpr std::string_view StagingPrefix = ".init-tmp-";
constexpr std::size_t StagingNameSize = StagingPrefix.size() + 6;

// A working directory that an interrupted init left behind: it holds nothing of anyone's.
bool isLeftOverStaging(const std::string& name) {
  return name.size() == StagingNameSize && name.starts_with(StagingPrefix);
}

// Why the directory cannot take a new handset, or empty when it can (missing, empty, or holding
// only what an interrupted init left).
std::string unusableReason(const std::string& directory) {
  struct stat info {};
  if (::lstat(directory.c_str(), &info) != 0) {
    return errno == ENOENT ? "" : directory + " cannot be examined";
  }
  if (S_ISLNK(info.st_mode)) {
    return directory + " is a symbolic link; give a new or empty directory itself";
  }
  if (!S_ISDIR(info.st_mode)) {
    return directory + " exists and is not a directory";
  }
  auto names = platform::listDirectory(directory);
  if (!names) {
    return directory + " cannot be read";
  }
  if (!std::all_of(names->begin(), names->end(), isLeftOverStaging)) {
    return directory + " is not empty; give a new or empty directory";
  }
  return "";
}

void removeLeftOverStaging(const std::string& directory) {
  for (const std::string& name : platform::listDirectory(directory).value_or(std::vector<std::string>{})) {
    if (isLeftOverStaging(name)) {
      std::error_code ignored;
      std::filesystem::remove_all(directory + "/" + name, ignored);
    }
  }
}

// The staged entries move into the directory one by one; RENAME_NOREPLACE never replaces
// anything that appeared there meanwhile. On failure the entries moved so far are removed again.
bool moveIntoPlace(const std::string& staging, const std::string& directory, std::string& failure) {
  failure = "could not move the new handset into " + directory;
  auto names = platform::listDirectory(staging);
  if (!names) {
    return false;
  }
  std::vector<std::string> moved;
  for (const std::string& name : *names) {
    std::string target = directory + "/" + name;
    if (::renameat2(AT_FDCWD, (staging + "/" + name).c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
      std::error_code ignored;
      for (const std::string& done : moved) {
        std::filesystem::remove_all(done, ignored);
      }
      return false;
    }
    moved.push_back(target);
  }
  failure.clear();
  return true;
}

// Removes what this run made and says why it stopped.
int abandon(const std::string& directory, bool isCreatedHere, const std::string& failure) {
  if (isCreatedHere) {
    (void)::rmdir(directory.c_str());
  }
  return report(failure + "; " + directory + " is left as it was");
}

// Builds the handset in a private working directory inside the target, then moves it into place.
int layOutIn(const std::string& directory, const std::string& packaging, bool isCreatedHere) {
  removeLeftOverStaging(directory);
  std::string staging = directory + "/" + std::string(StagingPrefix) + "XXXXXX";
  if (::mkdtemp(staging.data()) == nullptr) {
    return abandon(directory, isCreatedHere, "could not make a working directory in " + directory);
  }
  std::string failure = "could not select the handset root";
  bool isDone =
      selectHandsetRoot(staging) && layOutHandset(packaging, failure) && moveIntoPlace(staging, directory, failure);
  std::error_code ignored;
  std::filesystem::remove_all(staging, ignored);
  (void)selectHandsetRoot(directory);
  if (!isDone) {
    return abandon(directory, isCreatedHere, failure);
  }
  std::cout << "handset init: laid out a fresh handset in " << directory << "\n";
  return 0;
}

}  // namespace

int initCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() > 1) {
    return report("too many arguments; usage: handset init DIR");
  }
  auto directory = handsetDirectoryArgument(arguments, 0);
  if (!directory) {
    return report("no directory given; usage: handset init DIR (or set HUSHWELL_ROOT)");
  }
  std::string reason = unusableReason(*directory);
  if (!reason.empty()) {
    return report(reason);
  }
  std::string failure;
  auto packaging = findPackagingDirectory(failure);
  if (!packaging) {
    return report(failure);
  }
  bool isCreatedHere = !platform::isDirectory(*directory);
  if (isCreatedHere && !platform::makeDirectories(*directory)) {
    return report("could not make the directory " + *directory);
  }
  return layOutIn(*directory, *packaging, isCreatedHere);
}

}  // namespace handset
