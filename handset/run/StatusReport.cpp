/*
 * Collects what `handset status` shows by reading the handset's files through handset-rooted
 * paths: each sound from its preference file, push notifications from the commands log, and
 * Hushwell's state from the daemon's settings, with its profile and schedule ids turned into names
 * from their own files, plus the ringer switch and recent log lines. A file that
 * readPlistDictionary cannot give counts as an empty dictionary, so its settings show as not set
 * instead of failing the report.
 */
#include "handset/run/StatusReport.h"

#include "handset/core/CommandStandIns.h"
#include "handset/run/HandsetLog.h"
#include "platform/HandsetRoot.h"
#include "platform/Hardware.h"
#include "platform/PlistFile.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

namespace handset {
namespace {

using platform::PlistValue;

constexpr std::size_t RecentLines = 5;

struct SoundSource {
  const char* label;
  const char* path;
  const char* key;
};

// The order here is the order of the sound rows; settings that share a file cause that file to be
// read again for each one.
constexpr SoundSource SoundSources[] = {
    {"ring tone", SpringboardPreferencesFilePath, RingtoneKey},
    {"vibrate", SpringboardPreferencesFilePath, VibrateKey},
    {"text message sound", SpringboardPreferencesFilePath, SmsSoundKey},
    {"calendar alerts", SpringboardPreferencesFilePath, CalAlarmSoundKey},
    {"lock sounds", SpringboardPreferencesFilePath, LockUnlockSoundKey},
    {"voicemail tone", PhonePreferencesFilePath, VoiceMailKey},
    {"new mail sound", MailPreferencesFilePath, NewMailKey},
    {"sent mail sound", MailPreferencesFilePath, SentMailKey},
    {"keyboard clicks", SoundsPreferencesFilePath, KeyboardSoundKey},
};

PlistValue readDictionary(const char* handsetPath) {
  return platform::readPlistDictionary(platform::handsetPath(handsetPath), platform::LinkPolicy::Refuse)
      .value_or(PlistValue::dictionary());
}

// Push notifications are the push service being loaded: the last launch-control call says.
bool isPushServiceLoaded(const std::vector<std::string>& commands) {
  // Walks from the newest line back, and the first line that mentions unloading or loading
  // decides; with neither anywhere in the lines, the service counts as loaded.
  for (auto line = commands.rbegin(); line != commands.rend(); ++line) {
    if (line->find("launchctl unload") != std::string::npos) {
      return false;
    }
    if (line->find("launchctl load") != std::string::npos) {
      return true;
    }
  }
  return true;
}

// Entries are keyed by the id in decimal text; no id, no such entry or no name string gives
// nothing.
std::optional<std::string> nameOfEntry(const char* handsetPath, std::optional<std::int64_t> id) {
  if (!id) {
    return std::nullopt;
  }
  PlistValue entries = readDictionary(handsetPath);
  const PlistValue* entry = entries.find(std::to_string(*id));
  return entry != nullptr ? entry->stringFor(NameKey) : std::nullopt;
}

}  // namespace

StatusReport gatherStatus(const RunningHandset& handset) {
  StatusReport report;
  report.handset = handset;
  report.now = handset.now();
  for (const SoundSource& source : SoundSources) {
    PlistValue file = readDictionary(source.path);
    const PlistValue* value = file.find(source.key);
    report.sounds.push_back({source.label, source.key, value ? std::optional<PlistValue>(*value) : std::nullopt});
  }
  // The last 1000 lines asked for serve both the push-notification guess and, trimmed, the recent
  // commands.
  auto allCommands = lastLines(platform::handsetPath(CommandsLogFilePath), 1000);
  report.sounds.push_back(
      {"push notifications", PushNotificationEnabled, PlistValue(isPushServiceLoaded(allCommands))});
  report.daemonState = readDictionary(DaemonSettingsFilePath);
  auto profileId = report.daemonState.integerFor(CurrentProfileKey);
  // The default profile gets a fixed description and is never looked up in the profiles file.
  report.profileName = profileId == DefaultProfileId ? std::optional<std::string>("Default: the owner's own settings")
                                                     : nameOfEntry(ProfilesFilePath, profileId);
  report.scheduleName = nameOfEntry(ScheduleFilePath, report.daemonState.integerFor(CurrentScheduleKey));
  report.ringerState = platform::ringerState();
  // Keeps only the last RecentLines: 8 lines skip 3, while 5 or fewer skip none.
  std::size_t skipped = allCommands.size() > RecentLines ? allCommands.size() - RecentLines : 0;
  report.recentCommands.assign(allCommands.begin() + static_cast<std::ptrdiff_t>(skipped), allCommands.end());
  report.recentPreferenceNotices = lastLines(platform::handsetPath(PreferencesLogFilePath), RecentLines);
  return report;
}

// Well-known ids get a fixed meaning before any name is considered, and both manual ids read as
// manual mode; any other id shows its looked-up name.
std::string describeSchedule(std::optional<std::int64_t> id, const std::optional<std::string>& name) {
  if (!id) {
    return "none yet";
  }
  std::string number = std::to_string(*id);
  switch (*id) {
    case DefaultScheduleIdWhenNoScheduleIsApplicable:
      return number + " (no schedule applies)";
    case CalenderScheduleId:
      return number + " (a calendar event)";
    case ManualScheduleId:
    case ManualEventId:
      return number + " (manual mode)";
    default:
      return number + " (" + name.value_or("unknown schedule") + ")";
  }
}

}  // namespace handset
