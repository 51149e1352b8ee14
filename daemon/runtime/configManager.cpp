/*
 * Keeps two cached dictionaries in one lazily built state: the user's settings, only read here and
 * possibly absent, and the daemon's own state, which setters change in memory and then store
 * whole. Getters read the caches without the lock, while Write, the other setters and the
 * refreshes hold configManagerLock around their changes and stores. Integers outside the 32-bit
 * range and values of another type read as absent, so each getter falls back to its default.
 * Profiles and the calendar list bypass the caches and are read from their files on every call.
 */
#include "daemon/runtime/configManager.h"

#include <climits>
#include <mutex>

#include "daemon/runtime/ValueDescription.h"
#include "daemon/runtime/logger.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

using platform::PlistValue;

namespace {

struct ConfigState {
  // Held around cache changes and stores. It is not recursive, so nothing that already holds it
  // may call Write or writeState.
  std::mutex configManagerLock;
  // Empty when the settings file is missing, unreadable or a link; every settings getter then
  // returns its default.
  std::optional<PlistValue> settings;
  // The daemon's own state. When its file is missing or unreadable the cache starts as an empty
  // dictionary, so that the first write creates the file rather than being dropped.
  PlistValue daemonState = PlistValue::dictionary();
};

// Every file read here lies in a directory the handset user can write. A symbolic link there
// reads as absent, so the root daemon never takes another file's content for its own.
void readDaemonState(ConfigState& state) {
  auto stored =
      platform::readPlistDictionary(platform::handsetPath(DaemonSettingsFilePath), platform::LinkPolicy::Refuse);
  // Replaces the cache whole: a value whose store failed, kept only in memory, is lost here.
  state.daemonState = stored ? std::move(*stored) : PlistValue::dictionary();
}

ConfigState& state() {
  // Built on the first call only; C++ makes this initialisation happen once even across threads.
  // Both files are read at that moment, and the state is never destroyed.
  static ConfigState* instance = [] {
    auto* fresh = new ConfigState;
    fresh->settings =
        platform::readPlistDictionary(platform::handsetPath(SettingsFilePath), platform::LinkPolicy::Refuse);
    readDaemonState(*fresh);
    return fresh;
  }();
  return *instance;
}

// Ids and times are 32-bit integers in the shared files; anything else reads as absent.
std::optional<int> intFor(const PlistValue* dictionary, const char* key) {
  if (dictionary == nullptr) {
    return std::nullopt;
  }
  auto number = dictionary->integerFor(key);
  // For example, 1 << 40 exceeds INT_MAX, so a stored ManualModeProfile of that size makes
  // ManualProfile return its default.
  if (!number || *number < INT_MIN || *number > INT_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

const PlistValue* settings() {
  auto& cached = state().settings;
  // A pointer into the cache; a later Refresh or RefreshAll assigns over or empties that optional.
  return cached ? &*cached : nullptr;
}

const PlistValue& daemonState() { return state().daemonState; }

bool settingsBoolean(const char* key, bool absent) {
  const PlistValue* dictionary = settings();
  // The fallback covers a missing file, a missing key and a key that booleanFor cannot read, such
  // as the string "yes".
  return dictionary != nullptr ? dictionary->booleanFor(key).value_or(absent) : absent;
}

std::optional<double> dateFor(const PlistValue* dictionary, const char* key) {
  if (dictionary == nullptr) {
    return std::nullopt;
  }
  auto date = dictionary->dateFor(key);
  // Converts the stored date to seconds since 1970; an integer such as 12 is not a date and reads
  // as absent.
  return date ? std::optional<double>(date->unixSeconds()) : std::nullopt;
}

void writeState(const char* key, PlistValue value) {
  // Write takes the lock itself, so callers of writeState must not hold it.
  configManager::Write(key, value, state().daemonState, DaemonSettingsFilePath);
}

}  // namespace

// Only forces the lazy initialisation; a second call reads nothing.
void configManager::Load() { (void)state(); }

void configManager::RefreshAll() {
  ConfigState& current = state();
  std::lock_guard<std::mutex> guard(current.configManagerLock);
  current.settings =
      platform::readPlistDictionary(platform::handsetPath(SettingsFilePath), platform::LinkPolicy::Refuse);
  readDaemonState(current);
}

void configManager::Refresh() {
  ConfigState& current = state();
  std::lock_guard<std::mutex> guard(current.configManagerLock);
  current.settings =
      platform::readPlistDictionary(platform::handsetPath(SettingsFilePath), platform::LinkPolicy::Refuse);
}

void configManager::Write(const std::string& key, const PlistValue& value, PlistValue& dictionary,
                          const std::string& path) {
  // The state's lock is taken even when the dictionary passed is some other object.
  std::lock_guard<std::mutex> guard(state().configManagerLock);
  logger::Log("final values " + key + ", " + DescribeValue(value) + ", " + path, logger::Info);
  dictionary.set(key, value);
  // A failed store is ignored: the cache keeps the new value and the next write stores it.
  (void)platform::writePlistAtomically(platform::handsetPath(path), dictionary);
}

int configManager::GetCurrentApplicableScheduleValueInPlist() {
  // Missing or out-of-range values give DefaultScheduleIdWhenNoScheduleIsApplicable.
  return intFor(&daemonState(), CurrentScheduleKey).value_or(DefaultScheduleIdWhenNoScheduleIsApplicable);
}

void configManager::SetCurrentApplicableSchedule(int scheduleId) {
  // Only a stored value equal to the new one spares the write; an absent one does not.
  if (intFor(&daemonState(), CurrentScheduleKey) == scheduleId) {
    return;
  }
  writeState(CurrentScheduleKey, scheduleId);
}

int configManager::CurrentProfile() { return intFor(&daemonState(), CurrentProfileKey).value_or(DefaultProfileId); }

void configManager::SetCurrentProfile(int profileId) {
  ConfigState& current = state();
  std::lock_guard<std::mutex> guard(current.configManagerLock);
  logger::Log("final values " + std::string(CurrentProfileKey) + ", " + std::to_string(profileId) + ", " +
                  DaemonSettingsFilePath,
              logger::Info);
  // Unlike the schedule setter, no comparison happens here: an equal profile is stored again.
  current.daemonState.set(CurrentProfileKey, profileId);
  // One store for both: no instant of the file says the application is over while another
  // profile stands recorded.
  (void)current.daemonState.remove(ProfileBeingAppliedKey);
  (void)current.daemonState.remove(ProfileBeingReplacedKey);
  (void)platform::writePlistAtomically(platform::handsetPath(DaemonSettingsFilePath), current.daemonState);
}

std::optional<configManager::ProfileApplication> configManager::GetProfileBeingApplied() {
  auto applied = intFor(&daemonState(), ProfileBeingAppliedKey);
  if (!applied) {
    return std::nullopt;
  }
  // A record without the replaced profile reads it as DefaultProfileId.
  return ProfileApplication{*applied, intFor(&daemonState(), ProfileBeingReplacedKey).value_or(DefaultProfileId)};
}

bool configManager::SetProfileBeingApplied(int newProfileId, int oldProfileId) {
  ConfigState& current = state();
  std::lock_guard<std::mutex> guard(current.configManagerLock);
  logger::Log("final values " + std::string(ProfileBeingAppliedKey) + ", " + std::to_string(newProfileId) + ", " +
                  DaemonSettingsFilePath,
              logger::Info);
  current.daemonState.set(ProfileBeingAppliedKey, newProfileId);
  current.daemonState.set(ProfileBeingReplacedKey, oldProfileId);
  // Succeeds only if the whole state, with the new record, reached the file.
  if (platform::writePlistAtomically(platform::handsetPath(DaemonSettingsFilePath), current.daemonState)) {
    return true;
  }
  (void)current.daemonState.remove(ProfileBeingAppliedKey);
  (void)current.daemonState.remove(ProfileBeingReplacedKey);
  // Both keys leave the cache, so a later store of another key does not write a record the caller
  // was told had failed.
  return false;
}

bool configManager::IsManualMode() { return daemonState().booleanFor(IsManualKey).value_or(false); }

void configManager::SetManualMode(bool on) { writeState(IsManualKey, on); }

std::optional<double> configManager::GetDateUntilWhichManulModeIsApplied() {
  return dateFor(&daemonState(), DateUntilManualModeIsApplicableKey);
}

void configManager::SetDateUntilWhichManulModeIsApplied(double unixSeconds) {
  writeState(DateUntilManualModeIsApplicableKey, platform::PlistDate::fromUnix(unixSeconds));
}

void configManager::RemoveDateUntilWhichManulModeIsApplied() {
  ConfigState& current = state();
  std::lock_guard<std::mutex> guard(current.configManagerLock);
  // remove reports whether the key was there; the file is stored only when something actually
  // changed.
  if (current.daemonState.remove(DateUntilManualModeIsApplicableKey)) {
    (void)platform::writePlistAtomically(platform::handsetPath(DaemonSettingsFilePath), current.daemonState);
  }
}

bool configManager::GetBypassSwitchStatus() {
  return daemonState().booleanFor(ByPassSilentSwitchStatusKey).value_or(false);
}

void configManager::SetBypassSwitchStatus(bool on) { writeState(ByPassSilentSwitchStatusKey, on); }

bool configManager::GetSilentSwitchStatus() { return daemonState().booleanFor(RingerToggleStatusKey).value_or(false); }

void configManager::SetSilentSwitchStatus(bool on) { writeState(RingerToggleStatusKey, on); }

bool configManager::AppEnabled() { return settingsBoolean(AppEnabledKey, false); }

bool configManager::IsAutomaticMode() { return settingsBoolean(AutomaticEnabledKey, false); }

// Calendar sync counts only inside automatic mode; CalSyncEnabled alone is not enough.
bool configManager::CalendarEnabled() { return IsAutomaticMode() && settingsBoolean(CalSyncEnabledKey, false); }

int configManager::CalendarProfile() { return intFor(settings(), CalendarProfileKey).value_or(DefaultProfileId); }

int configManager::ManualProfile() { return intFor(settings(), ManualModeProfileKey).value_or(SilentProfileId); }

std::optional<double> configManager::GetDateUntilWhichManulModeIsAppliedFromUI() {
  return dateFor(settings(), DateUntilManualModeIsApplicableKey);
}

std::optional<std::string> configManager::GetSilentStringKeyword() {
  const PlistValue* dictionary = settings();
  return dictionary != nullptr ? dictionary->stringFor(NoCalmoraCalendarStringKey) : std::nullopt;
}

// The setting is inverted, so a missing key leaves the icon enabled.
bool configManager::IsStatusIconEnabled() { return !settingsBoolean(DisableStatusIconKey, false); }

const PlistValue* configManager::SettingsDict() { return settings(); }

std::optional<PlistValue> configManager::GetActiveCalendarList() {
  return platform::readPlistDictionary(platform::handsetPath(CalendarsFilePath), platform::LinkPolicy::Refuse);
}

std::optional<PlistValue> configManager::GetProfile(int profileId) {
  // The default profile lives in its own file, apart from the user's profiles.
  if (profileId == DefaultProfileId) {
    return platform::readPlistDictionary(platform::handsetPath(DefaultProfileFilePath), platform::LinkPolicy::Refuse);
  }
  auto profiles = platform::readPlistDictionary(platform::handsetPath(ProfilesFilePath), platform::LinkPolicy::Refuse);
  if (!profiles) {
    return std::nullopt;
  }
  // Profiles are keyed by the id in decimal text: id 2 looks up the key "2".
  const PlistValue* entry = profiles->find(std::to_string(profileId));
  // An entry that is not a dictionary, such as a plain string, reads as no profile.
  if (entry == nullptr || !entry->isDictionary()) {
    return std::nullopt;
  }
  return *entry;
}
