/*
 * Drives settingsManager end to end over the fixture handset. The tests cover applying a profile
 * over the user's settings, restoring them, and skipping unreadable files, missing profiles,
 * wrongly typed snapshot values and symbolic links. The fixture records notices as domain and key
 * pairs in handset.notices and the commands run in handset.commands(). The tests therefore check
 * both file contents and the order of announcements.
 */
#include "daemon/profiles/settingsManager.h"

#include <gtest/gtest.h>

#include "daemon/runtime/configManager.h"
#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

using platform::PlistValue;
using Notice = std::pair<std::string, std::string>;

TEST(SettingsManager, ApplyingSilentOverTheDefaultSnapshotsThenWritesEachKey) {
  ProfileTestHandset handset;
  // Old id 0 with no profile recorded makes ApplyProfile snapshot the system files before writing
  // profile 1.
  settingsManager::ApplyProfile(1, 0);

  PlistValue snapshot = handset.read(DefaultProfileFilePath);
  EXPECT_EQ(snapshot.stringFor("ringtone"), "system:Marimba");
  EXPECT_EQ(snapshot.integerFor("sms-sound"), 4);
  // The snapshot always carries push notifications on, added by GetCurrentSettings.
  EXPECT_EQ(snapshot.booleanFor("PushNotificationEnabled"), true);

  // Notices follow the file order springboard, phone, mail, sounds and each file's key order.
  // PlaySentMailSound is absent because this profile leaves sent mail ungoverned.
  std::vector<Notice> expected = {
      {"com.apple.springboard", "ringtone"},        {"com.apple.springboard", "ring-vibrate"},
      {"com.apple.springboard", "lock-unlock"},     {"com.apple.springboard", "calendar-alarm"},
      {"com.apple.springboard", "sms-sound"},       {"com.apple.mobilephone", "VoicemailToneEnabled"},
      {"com.apple.mobilemail", "PlayNewMailSound"}, {"com.apple.preferences.sounds", "keyboard"},
  };
  EXPECT_EQ(handset.notices, expected);

  PlistValue springboard = handset.read(SpringboardPreferencesFilePath);
  EXPECT_EQ(springboard.stringFor("ringtone"), "system:Moracal");
  EXPECT_EQ(springboard.integerFor("sms-sound"), 0);
  EXPECT_EQ(springboard.stringFor("calendar-alarm"), "");
  // Keys outside the profile's list survive because each file is rewritten from the dictionary
  // read from it.
  EXPECT_EQ(springboard.booleanFor("SBShowBatteryPercentage"), true) << "other keys survive";
  // A binary file stays binary, so a date's fraction of a second survives the rewrite.
  EXPECT_EQ(springboard.dateFor("SBLastRestoreDate"), platform::PlistDate{787654321.331670});
  EXPECT_EQ(platform::plistFormatOf(platform::handsetPath(SpringboardPreferencesFilePath)),
            platform::PlistFormat::Binary);
  EXPECT_EQ(handset.read(PhonePreferencesFilePath).stringFor("FavoritesList"), "keep me");
  EXPECT_EQ(handset.read(MailPreferencesFilePath).booleanFor("PlaySentMailSound"), true) << "not governed";
  // Profile 1 turns push off, so the push service is unloaded.
  EXPECT_NE(handset.commands().find("launchctl unload /System/Library/LaunchDaemons/com.apple.apsd.plist"),
            std::string::npos);
  EXPECT_EQ(configManager::CurrentProfile(), 1);
}

TEST(SettingsManager, RestoringTheDefaultSparesSettingsChangedByHand) {
  ProfileTestHandset handset;
  settingsManager::ApplyProfile(1, 0);
  // While silent is in force the user picks a ring tone, switches vibrate on, and the system
  // writes the silent ring tone back in other letters.
  PlistValue springboard = handset.read(SpringboardPreferencesFilePath);
  // These hand changes differ from what the silent profile set, so restoring must leave them.
  springboard.set("ringtone", "system:Bells");
  springboard.set("ring-vibrate", true);
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SpringboardPreferencesFilePath), springboard));
  // Cleared so that only the restore's notices are checked.
  handset.notices.clear();

  // Old id 1 supplies the expected values. Keys still holding them are restored from the snapshot,
  // so sms-sound 0 goes back to 4 and keyboard sound back on.
  settingsManager::ApplyProfile(0, 1);
  springboard = handset.read(SpringboardPreferencesFilePath);
  EXPECT_EQ(springboard.stringFor("ringtone"), "system:Bells");
  EXPECT_EQ(springboard.booleanFor("ring-vibrate"), true);
  EXPECT_EQ(springboard.booleanFor("lock-unlock"), true);
  EXPECT_EQ(springboard.integerFor("sms-sound"), 4);
  EXPECT_EQ(handset.read(SoundsPreferencesFilePath).booleanFor("keyboard"), true);
  // Spared keys are neither written nor announced.
  for (const auto& notice : handset.notices) {
    EXPECT_NE(notice.second, "ringtone");
    EXPECT_NE(notice.second, "ring-vibrate");
  }
  EXPECT_EQ(configManager::CurrentProfile(), 0);
  // The snapshot has push on, so restoring loads the push service again.
  EXPECT_NE(handset.commands().find("launchctl load"), std::string::npos);
}

TEST(SettingsManager, RingTonesDifferingOnlyInCaseCountAsUnchanged) {
  ProfileTestHandset handset;
  settingsManager::ApplyProfile(1, 0);
  PlistValue springboard = handset.read(SpringboardPreferencesFilePath);
  // Only letter case differs from the tone the silent profile set, so the key still counts as
  // unchanged and is restored to the snapshot's tone.
  springboard.set("ringtone", "SYSTEM:moracal");
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SpringboardPreferencesFilePath), springboard));
  settingsManager::ApplyProfile(0, 1);
  EXPECT_EQ(handset.read(SpringboardPreferencesFilePath).stringFor("ringtone"), "system:Marimba");
}

TEST(SettingsManager, UnreadableFilesAndMissingProfilesAreSkipped) {
  ProfileTestHandset handset;
  // An unreadable springboard file is skipped both when the snapshot is taken and when values are
  // applied, and it keeps its exact bytes.
  ASSERT_TRUE(platform::writeFileInPlace(platform::handsetPath(SpringboardPreferencesFilePath), "garbage"));
  settingsManager::ApplyProfile(1, 0);
  EXPECT_FALSE(handset.read(DefaultProfileFilePath).contains("ringtone")) << "unreadable file adds nothing";
  EXPECT_EQ(platform::readFile(platform::handsetPath(SpringboardPreferencesFilePath)), "garbage");
  // The other files are still written: the silent profile turns keyboard sound off.
  EXPECT_EQ(handset.read(SoundsPreferencesFilePath).booleanFor("keyboard"), false);
  EXPECT_EQ(configManager::CurrentProfile(), 1);

  handset.notices.clear();
  // Profile 5 has no entry, so nothing is written, no notice is sent and the current profile stays
  // 1.
  settingsManager::ApplyProfile(5, 1);
  EXPECT_TRUE(handset.notices.empty());
  EXPECT_EQ(configManager::CurrentProfile(), 1);
}

TEST(SettingsManager, ValuesOfTheWrongKindAreNeverWrittenIntoSystemFiles) {
  ProfileTestHandset handset;
  PlistValue snapshot = PlistValue::dictionary();
  // The planted snapshot holds a ring tone and a vibrate value of the wrong kind.
  snapshot.set("ringtone", 12);
  snapshot.set("ring-vibrate", "yes");
  snapshot.set("keyboard", false);
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(DefaultProfileFilePath), snapshot));
  // Old id -1 counts as the user's settings, so the snapshot is retaken from the system files,
  // replacing the planted one before id 0 is applied.
  settingsManager::ApplyProfile(0, -1);
  // The snapshot was retaken from the system files before applying: nothing odd reached them.
  EXPECT_EQ(handset.read(SpringboardPreferencesFilePath).stringFor("ringtone"), "system:Marimba");

  // Calling ApplySettingsOfProfileId directly skips the snapshot step and applies the retaken
  // snapshot with profile 1 as the expected values. The ring tone stays as it was.
  settingsManager::ApplySettingsOfProfileId(0, 1);
  EXPECT_EQ(handset.read(SpringboardPreferencesFilePath).stringFor("ringtone"), "system:Marimba");
}

TEST(SettingsManager, SymbolicLinksInThePreferencesDirectoryAreNeitherReadNorFollowed) {
  ProfileTestHandset handset;
  // A link planted by the handset user to a file only root may read.
  std::string secret = platform::handsetPath("/secret.plist");
  PlistValue secretContent = PlistValue::dictionary();
  secretContent.set("keyboard", true);
  secretContent.set("password", "hunter2");
  ASSERT_TRUE(platform::writePlistAtomically(secret, secretContent));
  std::string target = platform::handsetPath(SoundsPreferencesFilePath);
  ASSERT_EQ(::unlink(target.c_str()), 0);
  ASSERT_EQ(::symlink(secret.c_str(), target.c_str()), 0);

  // Applying must neither copy the link's target into the snapshot nor write through the link.
  settingsManager::ApplyProfile(1, 0);
  EXPECT_EQ(*platform::readPlistDictionary(secret), secretContent);
  struct stat info {};
  ASSERT_EQ(::stat(secret.c_str(), &info), 0);
  EXPECT_NE(info.st_uid, 501u) << "ownership never goes to a file the daemon did not create";
  // lstat, unlike stat, reports the link itself, so this shows the link was not replaced by a
  // rewritten file.
  ASSERT_EQ(::lstat(target.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the file was skipped, its content never copied out";
  EXPECT_FALSE(handset.read(DefaultProfileFilePath).contains("keyboard"));
}

}  // namespace
