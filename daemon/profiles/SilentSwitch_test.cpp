/*
 * Tests the ringer-switch bypass inside a handset tree set up by ProfileTestHandset. SetUp writes
 * the system's untouched sound table and the modified one. Each test then calls FixSilentSwitch or
 * UnfixSilentSwitch and checks the system table, the backup, the stored bypass status, the posted
 * notifications and how often mediaserverd was killed. Warnings and info lines are read back from
 * the daemon's log files to show which branch ran.
 */
#include "daemon/profiles/SilentSwitch.h"

#include <gtest/gtest.h>

#include "daemon/runtime/logger.h"
#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

using platform::PlistValue;

// With modified false, the ringer-switch entry is an empty array, which is the only form
// installBypass accepts as the system's own table. With true it holds "Ringtone" and counts as
// already touched. RingerSwitchOn is present in both, so equality compares whole tables.
PlistValue soundTable(bool modified) {
  PlistValue ringerEntry = PlistValue::array();
  if (modified) {
    ringerEntry.append("Ringtone");
  }
  PlistValue defaults = PlistValue::dictionary();
  defaults.set("RingVibrateIgnore,SilentVibrateIgnore,RingerSwitchOff", ringerEntry);
  defaults.set("RingerSwitchOn", PlistValue::array());
  PlistValue table = PlistValue::dictionary();
  table.set("Default", defaults);
  return table;
}

class SilentSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::makeDirectories(platform::handsetPath("/System/Library/PrivateFrameworks/Celestial.framework"));
    writeTable(SystemSoundBehaviourFilePath, soundTable(false));
    writeTable(ModifiedSoundBehaviourFilePath, soundTable(true));
    // Info must be in the mask so that the info lines reach InfoD.plist for the tests that read
    // them. TearDown puts back the default mask.
    logger::setLevelMask(logger::Info | logger::Warning | logger::Error);
    logger::initLogger("D");
  }
  void TearDown() override { logger::setLevelMask(logger::LogLevel); }

  void writeTable(const char* path, const PlistValue& table) {
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(path), table));
  }
  PlistValue systemTable() { return handset.read(SystemSoundBehaviourFilePath); }
  // Reads a log file as a plist array of lines and joins them with newlines. A missing file gives
  // an empty string, so a search for an expected line fails the test instead of crashing it.
  std::string log(const char* file) {
    auto lines = platform::readPlist(platform::handsetPath(std::string(DataDirectoryPath) + "/" + file));
    std::string text;
    for (const auto& line : lines ? lines->items() : std::vector<PlistValue>{}) {
      text += line.asString().value_or("") + "\n";
    }
    return text;
  }
  // Each install or removal that succeeds runs one killall, so the count of this text in the
  // recorded commands equals the number of completed switches.
  int killalls() {
    std::string commands = handset.commands();
    int count = 0;
    for (auto at = commands.find("killall mediaserverd"); at != std::string::npos;
         at = commands.find("killall mediaserverd", at + 1)) {
      ++count;
    }
    return count;
  }

  ProfileTestHandset handset;
};

// A second FixSilentSwitch sees the stored status true and skips installBypass entirely.
// UnfixSilentSwitch then copies the backup back, which leaves two notifications and two kills in
// total.
TEST_F(SilentSwitchTest, InstallsOnceAndRemovesFromTheBackup) {
  FixSilentSwitch();
  EXPECT_EQ(systemTable(), soundTable(true));
  EXPECT_EQ(handset.read(OrigSoundBehaviourBackupFilePath), soundTable(false));
  EXPECT_TRUE(configManager::GetBypassSwitchStatus());
  EXPECT_EQ(handset.posted, std::vector<std::string>{"com.brindlewerk.ByPassSilentSwitchFixDone"});
  EXPECT_EQ(killalls(), 1);

  // A second request only logs.
  FixSilentSwitch();
  EXPECT_EQ(handset.posted.size(), 1u);
  EXPECT_EQ(killalls(), 1);

  UnfixSilentSwitch();
  EXPECT_EQ(systemTable(), soundTable(false));
  EXPECT_FALSE(configManager::GetBypassSwitchStatus());
  EXPECT_EQ(handset.posted.size(), 2u);
  EXPECT_EQ(killalls(), 2);
  EXPECT_TRUE(platform::fileExists(platform::handsetPath(OrigSoundBehaviourBackupFilePath))) << "backup stays";
}

TEST_F(SilentSwitchTest, RemovalWithoutBackupWarnsAndKeepsTheStatus) {
  FixSilentSwitch();
  // Removing the backup makes readNonEmpty return nothing, so UnfixSilentSwitch only warns: the
  // modified table and the true status both stay.
  ASSERT_EQ(::unlink(platform::handsetPath(OrigSoundBehaviourBackupFilePath).c_str()), 0);
  UnfixSilentSwitch();
  EXPECT_TRUE(configManager::GetBypassSwitchStatus());
  EXPECT_EQ(systemTable(), soundTable(true));
  EXPECT_NE(log("WarnD.plist").find("cound not find copied original plist, exiting"), std::string::npos);
}

TEST_F(SilentSwitchTest, RemovalWhenNotInstalledOnlyLogs) {
  UnfixSilentSwitch();
  EXPECT_TRUE(handset.posted.empty());
  EXPECT_EQ(killalls(), 0);
  std::string info = log("InfoD.plist");
  // rfind with position 0 tests for a prefix. Together with the newline check on the next line, it
  // proves the done line was the only info logged.
  EXPECT_EQ(info.rfind("done reverting system sound behavior to orig", 0), 0u);
  EXPECT_EQ(info.find('\n'), info.size() - 1) << "one line only";
}

TEST_F(SilentSwitchTest, TouchedSystemTableIsLeftAlone) {
  // The system table now has a non-empty ringer entry, so installBypass stops before writing any
  // backup.
  writeTable(SystemSoundBehaviourFilePath, soundTable(true));
  FixSilentSwitch();
  EXPECT_FALSE(configManager::GetBypassSwitchStatus());
  EXPECT_FALSE(platform::fileExists(platform::handsetPath(OrigSoundBehaviourBackupFilePath)));
  EXPECT_TRUE(handset.posted.empty());
  EXPECT_NE(log("WarnD.plist").find("could not verify whether sounds plist is original"), std::string::npos);
}

TEST_F(SilentSwitchTest, MissingModifiedTableLeavesTheSystemTableUntouched) {
  // The backup is written before the modified table is read, so it exists even though the system
  // table and the status stay unchanged.
  ASSERT_EQ(::unlink(platform::handsetPath(ModifiedSoundBehaviourFilePath).c_str()), 0);
  FixSilentSwitch();
  EXPECT_EQ(systemTable(), soundTable(false));
  EXPECT_TRUE(platform::fileExists(platform::handsetPath(OrigSoundBehaviourBackupFilePath)));
  EXPECT_FALSE(configManager::GetBypassSwitchStatus());
}

TEST_F(SilentSwitchTest, RecordsTheRingerPosition) {
  platform::makeDirectories(platform::handsetPath("/private/var/run/handset"));
  PlistValue hardware = PlistValue::dictionary();
  hardware.set("RingerState", false);
  writeTable("/private/var/run/handset/hardware.plist", hardware);
  WriteSilentSwitchStatus();
  // platform::ringerState's result is stored under ringerToggleStatus in the daemon settings file.
  EXPECT_EQ(handset.read(DaemonSettingsFilePath).booleanFor("ringerToggleStatus"), false);
  ASSERT_EQ(::unlink(platform::handsetPath("/private/var/run/handset/hardware.plist").c_str()), 0);
  WriteSilentSwitchStatus();
  EXPECT_EQ(handset.read(DaemonSettingsFilePath).booleanFor("ringerToggleStatus"), true) << "no file means ring";
}

}  // namespace
