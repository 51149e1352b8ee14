#include "daemon/runtime/daemonStartup.h"

#include "daemon/runtime/configManager.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "shared/Ids.h"
#include "shared/Paths.h"

bool CreateLogDir() {
  std::string directory = platform::handsetPath(DataDirectoryPath);
  if (!platform::fileExists(directory)) {
    (void)platform::makeDirectories(directory);
  }
  return true;
}

void SetDefaultManualModeEndDateIfAbsent() {
  if (!configManager::GetDateUntilWhichManulModeIsApplied()) {
    configManager::SetDateUntilWhichManulModeIsApplied(platform::now() + DefaultManualModeEndAfterStartSeconds);
  }
}
