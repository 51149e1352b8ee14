/*
 * Runs layOutDeviceRoot against a temporary handset root in three cases: a fresh root, a second
 * run over files that were changed since, and a packaging directory that does not exist. The
 * fixture points handset paths at its temporary directory for the length of each test.
 */
#include "setup/DeviceRoot.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "platform/TempDirectory.h"
#include "shared/Keys.h"
#include "shared/Paths.h"
#include "tests/fixtures/RunProcess.h"

namespace {

class DeviceRootTest : public testing::Test {
 protected:
  // Declared before scopedRoot so that it is constructed first; scopedRoot reads its path during
  // construction.
  platform::TempDirectory root{"hushwell-device"};
  platform::ScopedHandsetRoot scopedRoot{root.path()};

  bool exists(const char* handsetFile) { return platform::fileExists(platform::handsetPath(handsetFile)); }
};

TEST_F(DeviceRootTest, AFreshRootHoldsWhatTheProgramsExpect) {
  std::string failure;
  ASSERT_TRUE(layOutDeviceRoot(HUSHWELL_SOURCE_PACKAGING_DIR, failure)) << failure;
  // Mixes files the programs own, bundle files that no program writes, and system files created by
  // layOutSystemFiles, so every source of files is covered.
  for (const char* file : {SettingsFilePath, DaemonSettingsFilePath, ScheduleFilePath, ProfilesFilePath,
                           CalendarsFilePath, CreditsFilePath, "/Applications/Hushwell.app/ScheduleOn.png",
                           "/Applications/Hushwell.app/en.lproj/Localizable.strings", SpringboardPreferencesFilePath,
                           PhonePreferencesFilePath, MailPreferencesFilePath, SoundsPreferencesFilePath,
                           SystemSoundBehaviourFilePath, CalendarDatabasePath}) {
    EXPECT_TRUE(exists(file)) << file;
  }
  EXPECT_TRUE(platform::isDirectory(platform::handsetPath(DataDirectoryPath)));
  // The calendar database has the handset's schema and no calendar: the upgrader reads it and
  // leaves the calendar choice empty.
  auto tables =
      fixtures::runProcess({"sqlite3", platform::handsetPath(CalendarDatabasePath), "select count(*) from Calendar;"});
  EXPECT_EQ(tables.output, "0\n") << tables.errors;
  // The upgrader must accept the fresh root and exit 0, after which AppEnabled in settings.plist
  // is true.
  auto upgraded = fixtures::runProcess({UPGRADIX_PROGRAM}, {.environment = {"HUSHWELL_ROOT=" + root.path()}});
  EXPECT_EQ(upgraded.exitStatus, 0) << upgraded.errors;
  EXPECT_EQ(platform::readPlistDictionary(platform::handsetPath(SettingsFilePath))->booleanFor(AppEnabledKey), true);
}

TEST_F(DeviceRootTest, ALaterInstallationKeepsTheOwnersFilesAndRenewsTheRest) {
  std::string failure;
  ASSERT_TRUE(layOutDeviceRoot(HUSHWELL_SOURCE_PACKAGING_DIR, failure)) << failure;
  struct Kept {
    const char* file;
    const char* content;
  };
  // Each content is plain text rather than a property list, so it survives a second run only if
  // that run leaves the file untouched; the list covers the bundle's owner's files, a system
  // preference file and the calendar database.
  const Kept owners[] = {{SettingsFilePath, "owner's settings"},        {ScheduleFilePath, "owner's schedules"},
                         {ProfilesFilePath, "owner's profiles"},        {CalendarsFilePath, "owner's calendars"},
                         {DaemonSettingsFilePath, "daemon's state"},    {SpringboardPreferencesFilePath, "rewritten"},
                         {CalendarDatabasePath, "the owner's calendar"}};
  for (const Kept& kept : owners) {
    ASSERT_TRUE(platform::writeFileAtomically(platform::handsetPath(kept.file), kept.content));
  }
  // Credits are not one of the owner's files, so the second run must replace this text with the
  // packaged copy.
  ASSERT_TRUE(platform::writeFileAtomically(platform::handsetPath(CreditsFilePath), "an old release's credits"));

  ASSERT_TRUE(layOutDeviceRoot(HUSHWELL_SOURCE_PACKAGING_DIR, failure)) << failure;
  for (const Kept& kept : owners) {
    EXPECT_EQ(platform::readFile(platform::handsetPath(kept.file)), kept.content) << kept.file;
  }
  EXPECT_EQ(platform::readFile(platform::handsetPath(CreditsFilePath)),
            platform::readFile(std::string(HUSHWELL_SOURCE_PACKAGING_DIR) + "/Hushwell.app/configs/credits.plist"));
}

TEST_F(DeviceRootTest, AMissingBundleFailsWithAReason) {
  std::string failure;
  // The reason comes from installBundle and names the bundle path, which contains "nowhere".
  EXPECT_FALSE(layOutDeviceRoot(root.file("nowhere"), failure));
  EXPECT_NE(failure.find("nowhere"), std::string::npos) << failure;
}

}  // namespace
