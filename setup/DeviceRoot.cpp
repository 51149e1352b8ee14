/*
 * Lays out a handset root by copying each regular file of the packaging directory's app bundle
 * into it, then creating the system files that are still missing. installBundle walks the bundle
 * and passes each file to copyBundleFile, which leaves an owner's file alone once it exists and
 * otherwise replaces the file with the packaged content. layOutSystemFiles then writes the factory
 * preferences, the sound behaviour table, the calendar database and the data directory, each only
 * where it is absent. The first step that fails stops the rest and leaves its reason in failure.
 */
#include "setup/DeviceRoot.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "handset/core/CalendarDatabaseWriter.h"
#include "handset/core/FactoryFiles.h"
#include "handset/core/LayoutFiles.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "shared/Paths.h"

namespace {

constexpr std::string_view BundlePath = "/Applications/Hushwell.app";

// The bundle's files that the programs write: once there, they are the owner's.
constexpr std::array<std::string_view, 5> OwnersFiles = {SettingsFilePath, DaemonSettingsFilePath, ScheduleFilePath,
                                                         ProfilesFilePath, CalendarsFilePath};

// Exact string comparison, so the path built in installBundle must equal a Paths.h constant
// character for character, e.g. "/Applications/Hushwell.app/settings.plist".
bool isOwnersFile(const std::string& handsetFile) {
  return std::find(OwnersFiles.begin(), OwnersFiles.end(), handsetFile) != OwnersFiles.end();
}

bool copyBundleFile(const std::filesystem::path& source, const std::string& handsetFile, std::string& failure) {
  std::string target = platform::handsetPath(handsetFile);
  // An owner's file that exists is kept as it is; every other bundle file, credits.plist for one,
  // is overwritten on each run.
  if (isOwnersFile(handsetFile) && platform::fileExists(target)) {
    return true;
  }
  auto content = platform::readFile(source.string(), platform::LinkPolicy::Refuse);
  if (!content || !platform::makeDirectories(platform::parentDirectory(target)) ||
      !platform::writeFileAtomically(target, *content)) {
    failure = "could not install " + handsetFile;
    return false;
  }
  return true;
}

// Regular files only: a link in the bundle's source is not followed into the device's root.
bool installBundle(const std::string& packagingDirectory, std::string& failure) {
  std::filesystem::path bundle = std::filesystem::path(packagingDirectory) / "Hushwell.app";
  std::error_code error;
  std::filesystem::recursive_directory_iterator entries(bundle, error);
  if (error) {
    failure = "could not read " + bundle.string();
    return false;
  }
  for (const auto& entry : entries) {
    // is_regular_file follows a link to its target, so the is_symlink test is what skips links to
    // regular files; an entry whose status cannot be read is skipped too.
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) {
      continue;
    }
    // e.g. bundle/configs/schedule.plist becomes
    // "/Applications/Hushwell.app/configs/schedule.plist", the same string as ScheduleFilePath,
    // which is how isOwnersFile recognises it.
    std::string handsetFile =
        std::string(BundlePath) + "/" + std::filesystem::relative(entry.path(), bundle, error).string();
    if (error || !copyBundleFile(entry.path(), handsetFile, failure)) {
      return false;
    }
  }
  return true;
}

bool isMissing(std::string_view handsetFile) { return !platform::fileExists(platform::handsetPath(handsetFile)); }

bool layOutSystemFiles(std::string& failure) {
  // The four preference files are written together, and only when none of them exists; if any one
  // is present, e.g. a springboard file the daemon rewrote, none is written.
  bool hasNoPreferences = isMissing(SpringboardPreferencesFilePath) && isMissing(PhonePreferencesFilePath) &&
                          isMissing(MailPreferencesFilePath) && isMissing(SoundsPreferencesFilePath);
  if (hasNoPreferences && !handset::writeSystemPreferences(failure)) {
    return false;
  }
  if (isMissing(SystemSoundBehaviourFilePath) && !handset::writeSystemSoundBehaviour(failure)) {
    return false;
  }
  if (isMissing(CalendarDatabasePath)) {
    // The database's directory has to exist before the database file can be created in it.
    if (!handset::makeHandsetDirectory(platform::parentDirectory(CalendarDatabasePath), failure)) {
      return false;
    }
    if (!handset::CalendarDatabaseWriter::create(platform::handsetPath(CalendarDatabasePath))) {
      failure = std::string("could not make the calendar database ") + CalendarDatabasePath;
      return false;
    }
  }
  return handset::makeHandsetDirectory(DataDirectoryPath, failure);
}

}  // namespace

bool layOutDeviceRoot(const std::string& packagingDirectory, std::string& failure) {
  return installBundle(packagingDirectory, failure) && layOutSystemFiles(failure);
}
