#pragma once

#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "daemon/runtime/DaemonOutlets.h"
#include "daemon/runtime/configManager.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistCodec.h"
#include "platform/PlistFile.h"
#include "platform/TempDirectory.h"
#include "shared/Paths.h"

// A handset root with factory sound preference files in the binary format, the silent profile,
// and recorders for what the daemon tells the system.
class ProfileTestHandset {
 public:
  ProfileTestHandset() {
    platform::makeDirectories(platform::handsetPath(SystemPreferencesDirectoryPath));
    platform::makeDirectories(platform::handsetPath(DataDirectoryPath));
    platform::makeDirectories(platform::handsetPath("/Applications/Hushwell.app/configs"));
    platform::makeDirectories(platform::handsetPath("/private/var/log/handset"));
    // Values of every scalar kind go in: strings, booleans, a 64-bit integer, a date and a real,
    // alongside keys that are not sound settings.
    writeBinary(SpringboardPreferencesFilePath, {{"ringtone", "system:Marimba"},
                                                 {"ring-vibrate", true},
                                                 {"lock-unlock", true},
                                                 {"calendar-alarm", "/Applications/MobileCal.app/alarm.aiff"},
                                                 {"sms-sound", std::int64_t{4}},
                                                 {"SBShowBatteryPercentage", true},
                                                 {"SBLastRestoreDate", platform::PlistDate{787654321.331670}},
                                                 {"SBBacklightLevel", 0.6}});
    writeBinary(PhonePreferencesFilePath, {{"VoicemailToneEnabled", true}, {"FavoritesList", "keep me"}});
    writeBinary(MailPreferencesFilePath, {{"PlayNewMailSound", true}, {"PlaySentMailSound", true}});
    writeBinary(SoundsPreferencesFilePath, {{"keyboard", true}});
    platform::PlistValue silent = platform::PlistValue::dictionary();
    // All eight switches are stored as false, so the profile turns each one off.
    for (const char* key : {"CallEnabled", "VibrateEnabled", "VoiceMailenabled", "NewMailEnabled", "CalAlertEnabled",
                            "SmsAlertEnabled", "LockUnLockSoundEnabled", "KeyboardSoundEnabled"}) {
      silent.set(key, false);
    }
    silent.set("Name", "Silent");
    platform::PlistValue profiles = platform::PlistValue::dictionary();
    // The profile is stored under the key "1", in a dictionary of its own.
    profiles.set("1", silent);
    // Written with writePlistAtomically, not writeBinary, so its format is whatever that function
    // chooses.
    platform::writePlistAtomically(platform::handsetPath(ProfilesFilePath), profiles);
    std::string log = platform::handsetPath("/private/var/log/handset/commands.log");
    for (const char* command : {"/bin/launchctl", "/usr/bin/killall"}) {
      std::string path = platform::handsetPath(command);
      platform::makeDirectories(platform::parentDirectory(path));
      // Each script appends "$0 $*" to the log, one line per call: its own path and then its
      // arguments. commands() gives "" while no script has run, because the log is then absent.
      platform::writeFileInPlace(path, "#!/bin/sh\necho \"$0 $*\" >> '" + log + "'\n");
      ::chmod(path.c_str(), 0755);
    }
    // The lambdas capture this. The destructor replaces the outlets, so they do not outlive the
    // object.
    SetDaemonOutlets(
        {[this](const std::string& name) { posted.push_back(name); },
         [this](const std::string& domain, const std::string& key) { notices.emplace_back(domain, key); }});
    // This runs after every file above is in place, so the refresh sees the factory state.
    configManager::RefreshAll();
  }
  ~ProfileTestHandset() { SetDaemonOutlets({}); }

  // The entries are taken by value so each value can be moved into the dictionary.
  void writeBinary(const char* path, std::vector<std::pair<std::string, platform::PlistValue>> entries) {
    platform::PlistValue dictionary = platform::PlistValue::dictionary();
    for (auto& [key, value] : entries) {
      dictionary.set(key, std::move(value));
    }
    platform::writeFileAtomically(platform::handsetPath(path), platform::serializePlistBinary(dictionary));
  }
  platform::PlistValue read(const char* path) {
    // When the file is missing or is not a dictionary, this gives the string "unreadable", which
    // no expected dictionary equals.
    return platform::readPlistDictionary(platform::handsetPath(path)).value_or(platform::PlistValue("unreadable"));
  }
  std::string commands() {
    return platform::readFile(platform::handsetPath("/private/var/log/handset/commands.log")).value_or("");
  }

  // Names the daemon posted, in the order it posted them.
  std::vector<std::string> posted;
  // Pairs of (domain, key), one per notice, in order.
  std::vector<std::pair<std::string, std::string>> notices;

 private:
  // Declared before scopedRoot_, so the directory exists before the root points at it and is
  // removed only after the root is restored.
  platform::TempDirectory root_{"hushwell-profiles"};
  platform::ScopedHandsetRoot scopedRoot_{root_.path()};
};
