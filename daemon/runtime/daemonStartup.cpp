#include "daemon/runtime/daemonStartup.h"

#include <cstdio>
#include <string>
#include <vector>

#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "shared/Ids.h"
#include "shared/Paths.h"

bool CreateLogDir() {
  std::string directory = platform::handsetPath(DataDirectoryPath);
  // The handset user can write the parent directory. A link planted in the data directory's
  // place reads as nothing there: it goes, and a real directory takes its place, so that the
  // daemon never writes its files as root wherever the link points.
  (void)platform::removeSymbolicLink(directory);
  (void)platform::makeDirectories(directory);
  return true;
}

namespace {

// Every file the daemon replaces atomically. Other programs write beside some of them (the app
// in its bundle, the system in its preferences), so only these names are ever cleaned up.
std::vector<std::string> filesWrittenAtomically() {
  std::vector<std::string> files = {DaemonSettingsFilePath,           DefaultProfileFilePath,
                                    OrigSoundBehaviourBackupFilePath, SpringboardPreferencesFilePath,
                                    PhonePreferencesFilePath,         MailPreferencesFilePath,
                                    SoundsPreferencesFilePath,        SystemSoundBehaviourFilePath};
  // The log files of every level, the first one and the five of the rotation.
  for (const char* format : {InfoLogFileFormat, WarningLogFileFormat, ErrorLogFileFormat}) {
    char path[512];
    std::snprintf(path, sizeof path, format, logger::ProcessLetter);
    files.emplace_back(path);
  }
  for (const char* format : {InfoLogRotatedFileFormat, WarningLogRotatedFileFormat, ErrorLogRotatedFileFormat}) {
    for (int number = 0; number < logger::RotatedFileCount; ++number) {
      char path[512];
      std::snprintf(path, sizeof path, format, logger::ProcessLetter, number);
      files.emplace_back(path);
    }
  }
  return files;
}

}  // namespace

void RemoveLeftoversOfInterruptedWrites() {
  std::size_t removed = 0;
  for (const std::string& file : filesWrittenAtomically()) {
    removed += platform::removeAtomicWriteLeftovers(platform::handsetPath(file));
  }
  if (removed > 0) {
    logger::Log("removed " + std::to_string(removed) + " temporary files of interrupted writes", logger::Info);
  }
}

void SetDefaultManualModeEndDateIfAbsent() {
  if (!configManager::GetDateUntilWhichManulModeIsApplied()) {
    configManager::SetDateUntilWhichManulModeIsApplied(platform::now() + DefaultManualModeEndAfterStartSeconds);
  }
}
