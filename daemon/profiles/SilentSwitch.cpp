#include "daemon/profiles/SilentSwitch.h"

#include "daemon/profiles/systemCommand.h"
#include "daemon/runtime/DaemonOutlets.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/Hardware.h"
#include "platform/PlistFile.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"

using platform::PlistValue;

namespace {

// The entry that is empty in the system's own table and filled in the modified one.
constexpr const char* RingerSwitchEntry = "RingVibrateIgnore,SilentVibrateIgnore,RingerSwitchOff";

bool isEmptyCollection(const PlistValue& value) {
  return (value.isArray() || value.isDictionary()) && value.size() == 0;
}

// The tables lie in directories the handset user can write: a symbolic link there reads as
// absent, so the root daemon never copies another file's content over the system's table.
std::optional<PlistValue> readNonEmpty(const char* path) {
  auto table = platform::readPlistDictionary(platform::handsetPath(path), platform::LinkPolicy::Refuse);
  if (!table || table->size() == 0) {
    return std::nullopt;
  }
  return table;
}

// The steps of installing; false stops at the first one that fails.
bool installBypass() {
  logger::Log("current by pass setting is OFF", logger::Info);
  auto original = readNonEmpty(SystemSoundBehaviourFilePath);
  if (!original) {
    return false;
  }
  logger::Log("Read original soundsbehavior plist", logger::Info);
  const PlistValue* defaults = original->find("Default");
  if (defaults == nullptr) {
    return false;
  }
  // Only the system's untouched table may be backed up: anything else would later be
  // "restored" over the system's own.
  const PlistValue* entry = defaults->find(RingerSwitchEntry);
  if (entry == nullptr || !isEmptyCollection(*entry)) {
    logger::Log("could not verify whether sounds plist is original", logger::Warning);
    return false;
  }
  std::string backup = platform::handsetPath(OrigSoundBehaviourBackupFilePath);
  bool backedUp = platform::writePlistAtomically(backup, *original);
  logger::Log("made backup of orig", logger::Info);
  // An older backup must not pass for this one.
  if (!backedUp || !platform::fileExists(backup)) {
    return false;
  }
  logger::Log("verified original was written correctly", logger::Info);
  auto modified = readNonEmpty(ModifiedSoundBehaviourFilePath);
  if (!modified) {
    return false;
  }
  (void)platform::writePlistAtomically(platform::handsetPath(SystemSoundBehaviourFilePath), *modified);
  logger::Log("overwrote orig with fixed silent switch systemsoundbehavior.plist file", logger::Info);
  KillMediaServer();
  configManager::SetBypassSwitchStatus(true);
  PostNotification(ByPassSilentSwitchFixDoneNotification);
  return true;
}

}  // namespace

void FixSilentSwitch() {
  logger::Log("in fixing broken switch", logger::Info);
  if (!configManager::GetBypassSwitchStatus()) {
    (void)installBypass();
  }
  logger::Log("done fixing broken silent switch", logger::Info);
}

void UnfixSilentSwitch() {
  if (configManager::GetBypassSwitchStatus()) {
    logger::Log("current by pass setting is On", logger::Info);
    auto backup = readNonEmpty(OrigSoundBehaviourBackupFilePath);
    if (backup) {
      logger::Log("found copied original plist, copying copied to original location", logger::Info);
      (void)platform::writePlistAtomically(platform::handsetPath(SystemSoundBehaviourFilePath), *backup);
      KillMediaServer();
      configManager::SetBypassSwitchStatus(false);
      PostNotification(ByPassSilentSwitchFixDoneNotification);
    } else {
      logger::Log("cound not find copied original plist, exiting", logger::Warning);
    }
  }
  logger::Log("done reverting system sound behavior to orig", logger::Info);
}

void KillMediaServer() { RunSystemCommand({"killall", "mediaserverd"}); }

void WriteSilentSwitchStatus() { configManager::SetSilentSwitchStatus(platform::ringerState()); }
