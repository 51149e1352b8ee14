#include "daemon/profiles/interruptedApplication.h"

#include <string>

#include "daemon/profiles/settingsManager.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "shared/Ids.h"

void RecoverInterruptedApplication() {
  auto interrupted = configManager::GetProfileBeingApplied();
  if (!interrupted) {
    return;
  }
  int applied = interrupted->profileBeingApplied;
  int replaced = interrupted->profileBeingReplaced;
  // Either way the user's settings are restored with the interrupted profile as the expected
  // one: a key it already wrote still holds its value and is restored; a key it had not reached
  // yet differs from it (it holds the user's value) and is spared, or equals it and is written
  // with the same value. The snapshot was complete before the first system file was touched.
  int expected = applied != DefaultProfileId ? applied : replaced;
  settingsManager::ApplyProfile(DefaultProfileId, expected);
  bool isRecovered = configManager::CurrentProfile() == DefaultProfileId && !configManager::GetProfileBeingApplied();
  std::string what = applied != DefaultProfileId
                         ? "an interrupted application of profile " + std::to_string(applied) + " was rolled back"
                         : "an interrupted restore from profile " + std::to_string(replaced) + " was finished";
  if (isRecovered) {
    logger::Log(what, logger::Info);
  } else {
    logger::Log(what + " in vain: the user's settings could not be read", logger::Warning);
  }
}
