/*
 * Tests configManager against real files under a temporary handset root. Each test writes the
 * settings or state file, calls RefreshAll or Refresh so that the process-wide caches take them
 * up, then checks the getters and what was stored. The caches outlive every test, so tests that
 * read cached values re-read them first.
 */
#include "daemon/runtime/configManager.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "platform/TempDirectory.h"
#include "shared/Paths.h"

namespace {

using platform::PlistValue;

class ConfigManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creates the app's configs directory and its parents under the temporary root before any test
    // writes there.
    ASSERT_TRUE(platform::makeDirectories(platform::handsetPath("/Applications/Hushwell.app/configs")));
  }
  // Runs while scopedRoot_ still points at this test's directory, since members are destroyed only
  // after TearDown.
  void TearDown() override { configManager::RefreshAll(); }

  void writeSettings(const PlistValue& settings) {
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings));
  }
  void writeState(const PlistValue& state) {
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(DaemonSettingsFilePath), state));
  }
  std::optional<PlistValue> storedState() {
    return platform::readPlistDictionary(platform::handsetPath(DaemonSettingsFilePath));
  }

  // Declared before scopedRoot_, so the directory exists first and is removed last.
  platform::TempDirectory root_{"hushwell-config"};
  platform::ScopedHandsetRoot scopedRoot_{root_.path()};
};

TEST_F(ConfigManagerTest, AbsentKeysReadTheirDefaults) {
  configManager::RefreshAll();
  EXPECT_FALSE(configManager::AppEnabled());
  EXPECT_FALSE(configManager::IsAutomaticMode());
  // With no settings file, ManualProfile falls back to 1 and CalendarProfile to 0.
  EXPECT_EQ(configManager::ManualProfile(), 1);
  EXPECT_EQ(configManager::CalendarProfile(), 0);
  EXPECT_TRUE(configManager::IsStatusIconEnabled());
  EXPECT_EQ(configManager::GetCurrentApplicableScheduleValueInPlist(), 0);
  EXPECT_EQ(configManager::CurrentProfile(), 0);
  EXPECT_FALSE(configManager::GetDateUntilWhichManulModeIsApplied().has_value());
  EXPECT_FALSE(configManager::GetSilentStringKeyword().has_value());
  // With no profiles file, a profile lookup yields nothing.
  EXPECT_FALSE(configManager::GetProfile(1).has_value());
}

TEST_F(ConfigManagerTest, UnexpectedTypesReadAsAbsentAndGarbageAsEmpty) {
  PlistValue settings = PlistValue::dictionary();
  settings.set("AppEnabled", "yes");
  // The integer 1 is read as true by booleanFor.
  settings.set("AutomaticEnabled", 1);
  settings.set("CalSyncEnabled", true);
  // 1 << 40 lies outside the 32-bit range, so the default 1 is read instead.
  settings.set("ManualModeProfile", std::int64_t{1} << 40);
  // An array is not an integer, so the default 0 is read instead.
  settings.set("CalendarProfile", PlistValue::array());
  // The integer 12 is not a date, so no end date is read.
  settings.set("DateUntilManualModeIsApplicable", 12);
  writeSettings(settings);
  configManager::RefreshAll();
  EXPECT_FALSE(configManager::AppEnabled());
  EXPECT_TRUE(configManager::IsAutomaticMode()) << "integers read as booleans";
  // True because AutomaticEnabled reads true from the integer and CalSyncEnabled is true.
  EXPECT_TRUE(configManager::CalendarEnabled());
  EXPECT_EQ(configManager::ManualProfile(), 1);
  EXPECT_EQ(configManager::CalendarProfile(), 0);
  EXPECT_FALSE(configManager::GetDateUntilWhichManulModeIsAppliedFromUI().has_value());

  // Truncated plist text, written in place, leaves Refresh with no settings dictionary, so getters
  // fall back to their defaults.
  ASSERT_TRUE(platform::writeFileInPlace(platform::handsetPath(SettingsFilePath), "<plist><dict><key>App"));
  configManager::Refresh();
  EXPECT_EQ(configManager::SettingsDict(), nullptr);
  EXPECT_FALSE(configManager::IsAutomaticMode());
}

TEST_F(ConfigManagerTest, CalendarModeNeedsAutomaticMode) {
  PlistValue settings = PlistValue::dictionary();
  settings.set("AutomaticEnabled", false);
  settings.set("CalSyncEnabled", true);
  writeSettings(settings);
  configManager::RefreshAll();
  EXPECT_FALSE(configManager::CalendarEnabled());
}

TEST_F(ConfigManagerTest, CurrentScheduleIsWrittenOnlyWhenItChanges) {
  configManager::RefreshAll();
  // Absent does not count as equal: 0 is written.
  configManager::SetCurrentApplicableSchedule(0);
  ASSERT_TRUE(storedState().has_value());
  EXPECT_EQ(storedState()->integerFor("CurrentSchedule"), 0);

  auto path = platform::handsetPath(DaemonSettingsFilePath);
  // Overwriting the file with text that is not a plist shows whether a later call stores anything.
  ASSERT_TRUE(platform::writeFileInPlace(path, "sentinel"));
  configManager::SetCurrentApplicableSchedule(0);
  EXPECT_EQ(platform::readFile(path), "sentinel") << "an equal value stores nothing";
  // SetCurrentProfile stores without comparing, replacing the sentinel with a readable state file.
  configManager::SetCurrentProfile(0);
  EXPECT_EQ(storedState()->integerFor("CurrentProfile"), 0) << "an equal profile is stored again";
}

TEST_F(ConfigManagerTest, WritesKeepTheRestOfTheStateAndSurviveRereads) {
  PlistValue state = PlistValue::dictionary();
  state.set("CurrentProfile", 2);
  state.set("SomethingElse", "kept");
  writeState(state);
  configManager::RefreshAll();
  configManager::SetManualMode(true);
  // A tolerance of one second allows for the precision of the stored date.
  configManager::SetDateUntilWhichManulModeIsApplied(1800000000.5);
  configManager::SetBypassSwitchStatus(true);
  configManager::RefreshAll();
  EXPECT_EQ(configManager::CurrentProfile(), 2);
  EXPECT_TRUE(configManager::IsManualMode());
  EXPECT_TRUE(configManager::GetBypassSwitchStatus());
  EXPECT_NEAR(*configManager::GetDateUntilWhichManulModeIsApplied(), 1800000000.0, 1.0);
  // A key the daemon never reads survives, because every setter stores the whole cached state.
  EXPECT_EQ(storedState()->stringFor("SomethingElse"), "kept");
}

TEST_F(ConfigManagerTest, MissingStateFileIsCreatedByTheFirstWrite) {
  configManager::RefreshAll();
  // A false value still produces the first store, creating the file.
  configManager::SetSilentSwitchStatus(false);
  ASSERT_TRUE(storedState().has_value());
  EXPECT_EQ(storedState()->booleanFor("ringerToggleStatus"), false);
}

TEST_F(ConfigManagerTest, SettingsAreReadAgainOnlyOnRefresh) {
  PlistValue settings = PlistValue::dictionary();
  settings.set("AutomaticEnabled", true);
  writeSettings(settings);
  configManager::RefreshAll();
  settings.set("AutomaticEnabled", false);
  writeSettings(settings);
  // The cache still holds the old value until Refresh.
  EXPECT_TRUE(configManager::IsAutomaticMode());
  configManager::Refresh();
  EXPECT_FALSE(configManager::IsAutomaticMode());
}

TEST_F(ConfigManagerTest, ProfilesComeFromTheirFiles) {
  PlistValue profiles = PlistValue::dictionary();
  PlistValue silent = PlistValue::dictionary();
  silent.set("Name", "Silent");
  profiles.set("1", silent);
  profiles.set("2", "not a profile");
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ProfilesFilePath), profiles));
  EXPECT_EQ(configManager::GetProfile(1)->stringFor("Name"), "Silent");
  EXPECT_FALSE(configManager::GetProfile(2).has_value());
  EXPECT_FALSE(configManager::GetProfile(3).has_value());
  // Profile 0 is read from the default-profile file, which this test never writes.
  EXPECT_FALSE(configManager::GetProfile(0).has_value()) << "no snapshot yet";
}

}  // namespace
