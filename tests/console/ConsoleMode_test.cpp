// Console mode as people run it: a fresh handset from `handset init`, then `Hushwelld 1`.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/PlistFile.h"
#include "platform/TempDirectory.h"
#include "tests/fixtures/RunProcess.h"

namespace {

using platform::PlistValue;

// Locates a built program under HUSHWELL_BUILD_DIR, e.g. "daemon/Hushwelld" gives that directory
// plus "/daemon/Hushwelld".
std::string built(const char* relative) { return std::string(std::getenv("HUSHWELL_BUILD_DIR")) + "/" + relative; }

class ConsoleModeTest : public ::testing::Test {
 protected:
  // Each test starts from a handset that `handset init` laid out in the "phone" subdirectory of a
  // fresh temporary directory.
  void SetUp() override {
    auto init = fixtures::runProcess({built("handset/handset"), "init", root()});
    ASSERT_EQ(init.exitStatus, 0) << init.errors;
  }
  std::string root() const { return directory_.file("phone"); }
  std::string file(const std::string& handsetPath) const { return root() + handsetPath; }
  fixtures::ProcessOutcome runDaemon(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{built("daemon/Hushwelld")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // HUSHWELL_ROOT points the daemon at the test's handset, and DBUS_SYSTEM_BUS_ADDRESS is
    // removed from its environment, so the daemon runs with no bus address to connect to.
    return fixtures::runProcess(command,
                                {.environment = {"HUSHWELL_ROOT=" + root()}, .unset = {"DBUS_SYSTEM_BUS_ADDRESS"}});
  }
  PlistValue read(const std::string& handsetPath) {
    // A file that is missing or is not a dictionary reads as the string "unreadable", so lookups
    // on it yield nothing and comparisons fail without an empty optional to dereference.
    return platform::readPlistDictionary(file(handsetPath)).value_or(PlistValue("unreadable"));
  }

 private:
  platform::TempDirectory directory_{"hushwell-console"};
};

TEST_F(ConsoleModeTest, WritesTheDefaultManualEndOnceAndExitsZeroForAnyArgument) {
  double before = platform::now();
  auto first = runDaemon({"1"});
  ASSERT_EQ(first.exitStatus, 0) << first.errors;
  auto state = read("/Applications/Hushwell.app/daemonsettings.plist");
  auto until = state.dateFor("DateUntilManualModeIsApplicable");
  ASSERT_TRUE(until.has_value());
  // The stored end is the start time plus 86400 seconds; the 60-second margin allows for the time
  // the daemon takes to run.
  EXPECT_NEAR(until->unixSeconds(), before + 86400, 60);
  // Console mode leaves the data directory uncreated.
  EXPECT_FALSE(platform::fileExists(file("/private/var/mobile/Library/Hushwell"))) << "no data directory";

  for (const char* argument : {"0", "reset", "1"}) {
    auto again = runDaemon({argument});
    EXPECT_EQ(again.exitStatus, 0) << argument;
  }
  // Compared with the first run's value, which shows that the runs with "0", "reset" and "1" did
  // not rewrite it.
  EXPECT_EQ(read("/Applications/Hushwell.app/daemonsettings.plist").dateFor("DateUntilManualModeIsApplicable"), until)
      << "a stored end is left as it is";
}

TEST_F(ConsoleModeTest, RestoresTheOwnersSettingsAndRemovesTheBypass) {
  // A handset left by a daemon that had the silent profile and the bypass in force.
  auto springboard = read("/private/var/mobile/Library/Preferences/com.apple.springboard.plist");
  std::string ownTone = springboard.stringFor("ringtone").value_or("");
  ASSERT_FALSE(ownTone.empty());
  PlistValue snapshot = PlistValue::dictionary();
  snapshot.set("ringtone", ownTone);
  snapshot.set("PushNotificationEnabled", true);
  ASSERT_TRUE(platform::makeDirectories(file("/private/var/mobile/Library/Hushwell")));
  ASSERT_TRUE(
      platform::writePlistAtomically(file("/private/var/mobile/Library/Hushwell/defaultProfile.plist"), snapshot));
  springboard.set("ringtone", "system:Moracal");
  ASSERT_TRUE(platform::writePlistAtomically(
      file("/private/var/mobile/Library/Preferences/com.apple.springboard.plist"), springboard));
  auto systemTable = read("/System/Library/PrivateFrameworks/Celestial.framework/SystemSoundBehaviour.plist");
  ASSERT_TRUE(platform::writePlistAtomically(
      file("/private/var/mobile/Library/Hushwell/.OrigSystemSoundBehaviour.plist"), systemTable));
  ASSERT_TRUE(platform::writePlistAtomically(
      file("/System/Library/PrivateFrameworks/Celestial.framework/SystemSoundBehaviour.plist"),
      read("/Applications/Hushwell.app/configs/.SystemSoundBehaviour.plist")));
  PlistValue state = PlistValue::dictionary();
  state.set("CurrentProfile", 1);
  state.set("CurrentSchedule", 1);
  state.set("ByPassSilentSwitchStatus", true);
  ASSERT_TRUE(platform::writePlistAtomically(file("/Applications/Hushwell.app/daemonsettings.plist"), state));

  auto outcome = runDaemon({"1"});
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.errors;
  EXPECT_EQ(read("/private/var/mobile/Library/Preferences/com.apple.springboard.plist").stringFor("ringtone"), ownTone);
  auto after = read("/Applications/Hushwell.app/daemonsettings.plist");
  EXPECT_EQ(after.integerFor("CurrentProfile"), 0);
  EXPECT_EQ(after.integerFor("CurrentSchedule"), 1) << "left as it was";
  EXPECT_EQ(after.booleanFor("ByPassSilentSwitchStatus"), false);
  EXPECT_EQ(read("/System/Library/PrivateFrameworks/Celestial.framework/SystemSoundBehaviour.plist"), systemTable);
  // The handset's command log shows which commands the daemon ran; a missing log reads as empty,
  // so both finds fail.
  auto commands = platform::readFile(file("/private/var/log/handset/commands.log")).value_or("");
  EXPECT_NE(commands.find("launchctl load"), std::string::npos);
  EXPECT_NE(commands.find("killall mediaserverd"), std::string::npos);
}

// Each nesting level adds 15 bytes; the daemon has to exit 0 and still store the manual end even
// though none of these files can be used.
TEST_F(ConsoleModeTest, SurvivesHostilyDeepPropertyLists) {
  // 200,000 nested arrays, 2.6 MB: every file the reset reads, the owner's own included.
  std::string deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
  for (int i = 0; i < 200000; ++i) {
    deep += "<array>";
  }
  for (int i = 0; i < 200000; ++i) {
    deep += "</array>";
  }
  deep += "</plist>\n";
  // The owner's three files and a system preference file that the reset reads.
  for (const char* path :
       {"/Applications/Hushwell.app/settings.plist", "/Applications/Hushwell.app/configs/schedule.plist",
        "/Applications/Hushwell.app/configs/profiles.plist",
        "/private/var/mobile/Library/Preferences/com.apple.springboard.plist"}) {
    ASSERT_TRUE(platform::writeFileAtomically(file(path), deep)) << path;
  }

  auto outcome = runDaemon({"1"});
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.errors;
  EXPECT_TRUE(read("/Applications/Hushwell.app/daemonsettings.plist").contains("DateUntilManualModeIsApplicable"));
}

}  // namespace
