// Every file the root daemon reads in a directory the handset user can write is read without
// following a symbolic link: a link planted there reads as absent, and what it points to is
// never copied into another file nor taken as the daemon's own settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "daemon/profiles/SilentSwitch.h"
#include "daemon/profiles/settingsManager.h"
#include "daemon/runtime/configManager.h"
#include "shared/Keys.h"
#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

using platform::PlistValue;

// Every linked content carries this value under "Note" (see dictionaryOf). If it is found in any
// other file, the daemon copied what a link pointed to.
constexpr const char* Marker = "planted-7f3a";

// Same rule as in the SilentSwitch tests: an empty ringer entry marks the system's untouched
// table, and a filled one marks the modified table.
PlistValue soundTable(bool modified) {
  PlistValue ringerEntry = PlistValue::array();
  if (modified) {
    ringerEntry.append("Ringtone");
  }
  PlistValue defaults = PlistValue::dictionary();
  defaults.set("RingVibrateIgnore,SilentVibrateIgnore,RingerSwitchOff", ringerEntry);
  PlistValue table = PlistValue::dictionary();
  table.set("Default", defaults);
  return table;
}

// Always adds the marker last, so even a case with no entries would still be detectable if copied.
PlistValue dictionaryOf(std::vector<std::pair<std::string, PlistValue>> entries) {
  PlistValue dictionary = PlistValue::dictionary();
  for (auto& [key, value] : entries) {
    dictionary.set(key, std::move(value));
  }
  dictionary.set("Note", Marker);
  return dictionary;
}

// Whether any file of the handset other than the planted one holds the marker.
bool markerCopied(const std::string& secret) {
  namespace fs = std::filesystem;
  // Links are skipped because reading the planted link itself would show the secret's content. The
  // secret file is skipped for the same reason, so only real copies count.
  for (const auto& entry : fs::recursive_directory_iterator(platform::handsetRoot())) {
    if (entry.is_symlink() || !entry.is_regular_file() || entry.path() == secret) {
      continue;
    }
    auto content = platform::readFile(entry.path().string());
    if (content && content->find(Marker) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// "(none)" keeps a missing key readable in a failed comparison.
std::string springboardRingtone(ProfileTestHandset& handset) {
  return handset.read(SpringboardPreferencesFilePath).stringFor(RingtoneKey).value_or("(none)");
}

// before() sets up the state the read site needs, and act() runs the read site through the link.
// check() then confirms the daemon behaved as if the file were absent.
struct PlantedLink {
  const char* name;
  const char* path;              // where the link is planted
  PlistValue linkedContent;      // what the link points to: a file only root may read
  std::function<void()> before;  // state before the link is planted
  std::function<void(ProfileTestHandset&)> act;
  std::function<void(ProfileTestHandset&)> check;
};

TEST(PlantedLinks, NoReadSiteTakesTheLinkedContent) {
  auto silentProfile = dictionaryOf({{"Name", "Silent"}, {"CallEnabled", false}, {"KeyboardSoundEnabled", false}});
  const PlantedLink cases[] = {
      {"modified sound table", ModifiedSoundBehaviourFilePath,
       dictionaryOf({{"Default", *soundTable(true).find("Default")}}), [] {},
       [](ProfileTestHandset&) { FixSilentSwitch(); },
       [](ProfileTestHandset& handset) {
         // The modified table reads as absent, so installBypass returns after writing the backup.
         // The backup holds the real system table, without the marker.
         EXPECT_EQ(handset.read(SystemSoundBehaviourFilePath), soundTable(false));
         EXPECT_FALSE(configManager::GetBypassSwitchStatus());
       }},
      {"sound table backup", OrigSoundBehaviourBackupFilePath,
       dictionaryOf({{"Default", *soundTable(false).find("Default")}}), [] { FixSilentSwitch(); },
       [](ProfileTestHandset&) { UnfixSilentSwitch(); },
       [](ProfileTestHandset& handset) {
         // The backup reads as absent, so the removal only warns and the bypass stays installed.
         EXPECT_EQ(handset.read(SystemSoundBehaviourFilePath), soundTable(true));
         EXPECT_TRUE(configManager::GetBypassSwitchStatus());
       }},
      {"snapshot of the user's settings", DefaultProfileFilePath,
       dictionaryOf({{RingtoneKey, "system:Secret"}, {KeyboardSoundKey, true}}),
       [] { settingsManager::ApplyProfile(1, 0); }, [](ProfileTestHandset&) { settingsManager::ApplyProfile(0, 1); },
       [](ProfileTestHandset& handset) {
         // With no readable snapshot, restoring from profile 1 writes nothing. CurrentProfile
         // stays 1 and the ringtone keeps profile 1's value.
         EXPECT_EQ(springboardRingtone(handset), "system:Moracal") << "nothing restored";
         EXPECT_EQ(configManager::CurrentProfile(), 1);
       }},
      {"profiles", ProfilesFilePath, dictionaryOf({{"1", silentProfile}}), [] {},
       [](ProfileTestHandset&) { settingsManager::ApplyProfile(1, 0); },
       [](ProfileTestHandset& handset) {
         // The profiles file reads as absent, so profile 1 is unknown and the user's ringtone and
         // profile 0 remain.
         EXPECT_EQ(springboardRingtone(handset), "system:Marimba") << "nothing applied";
         EXPECT_EQ(configManager::CurrentProfile(), 0);
       }},
      {"settings", SettingsFilePath, dictionaryOf({{AppEnabledKey, true}, {ManualModeProfileKey, 7}}), [] {},
       [](ProfileTestHandset&) { configManager::RefreshAll(); },
       [](ProfileTestHandset&) {
         // Settings read as absent give the defaults, not the linked true and 7.
         EXPECT_FALSE(configManager::AppEnabled());
         EXPECT_EQ(configManager::ManualProfile(), 1);
       }},
      {"daemon state", DaemonSettingsFilePath,
       dictionaryOf({{CurrentProfileKey, 3}, {ByPassSilentSwitchStatusKey, true}}), [] {},
       [](ProfileTestHandset&) {
         // SetSilentSwitchStatus writes the daemon state after the refresh. markerCopied then
         // shows that none of the linked values were carried into the written file.
         configManager::RefreshAll();
         configManager::SetSilentSwitchStatus(true);
       },
       [](ProfileTestHandset&) {
         EXPECT_EQ(configManager::CurrentProfile(), 0);
         EXPECT_FALSE(configManager::GetBypassSwitchStatus());
       }},
      {"calendars", CalendarsFilePath, dictionaryOf({{"1", PlistValue::dictionary()}}), [] {},
       [](ProfileTestHandset&) {}, [](ProfileTestHandset&) { EXPECT_FALSE(configManager::GetActiveCalendarList()); }},
  };
  for (const PlantedLink& planted : cases) {
    SCOPED_TRACE(planted.name);
    ProfileTestHandset handset;
    // Each case starts from a fresh handset holding both sound tables, because several cases
    // install or remove the bypass.
    platform::makeDirectories(platform::handsetPath("/System/Library/PrivateFrameworks/Celestial.framework"));
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SystemSoundBehaviourFilePath), soundTable(false)));
    ASSERT_TRUE(
        platform::writePlistAtomically(platform::handsetPath(ModifiedSoundBehaviourFilePath), soundTable(true)));
    planted.before();
    std::string secret = platform::handsetPath("/private/root-only.plist");
    ASSERT_TRUE(platform::writePlistAtomically(secret, planted.linkedContent));
    std::string link = platform::handsetPath(planted.path);
    (void)::unlink(link.c_str());
    ASSERT_EQ(::symlink(secret.c_str(), link.c_str()), 0);

    planted.act(handset);
    planted.check(handset);
    // Equal content shows that no write followed the link into the file it points to.
    EXPECT_EQ(platform::readPlistDictionary(secret), planted.linkedContent) << "the linked file is untouched";
    EXPECT_FALSE(markerCopied(secret)) << "the linked content reached another file";
  }
}

}  // namespace
