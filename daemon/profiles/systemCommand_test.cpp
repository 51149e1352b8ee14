/*
 * Checks RunSystemCommand with the handset's commands removed and with them present. Missing
 * commands are skipped and each is reported once on standard error, while profiles still apply. A
 * present command runs without any message.
 */
#include "daemon/profiles/systemCommand.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "daemon/profiles/SilentSwitch.h"
#include "daemon/profiles/settingsManager.h"
#include "platform/HandsetRoot.h"
#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

// Overlapping occurrences are counted too, since the search resumes one character after each
// match.
int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// A Linux device has neither the push service's loader nor the media server: profiles still
// apply, and each missing command is said once, however often it would run.
TEST(SystemCommand, ACommandTheDeviceLacksIsSkippedAndSaidOnce) {
  ProfileTestHandset handset;
  for (const char* command : {"/bin/launchctl", "/usr/bin/killall"}) {
    // Removes both commands from the fixture handset so that neither can be resolved.
    ASSERT_EQ(std::remove(platform::handsetPath(command).c_str()), 0) << command;
  }
  testing::internal::CaptureStderr();
  settingsManager::ApplyProfile(1, 0);
  settingsManager::ApplyProfile(0, 1);
  KillMediaServer();
  KillMediaServer();
  std::string said = testing::internal::GetCapturedStderr();

  EXPECT_EQ(handset.read(SpringboardPreferencesFilePath).stringFor("ringtone"), "system:Marimba")
      << "applied and restored";
  EXPECT_EQ(countOf(said, "/bin/launchctl is not on this device; skipped"), 1) << said;
  EXPECT_EQ(countOf(said, "killall is not on this device; skipped"), 1) << said;
  // Exactly two lines means the repeated calls printed nothing further.
  EXPECT_EQ(countOf(said, "\n"), 2) << said;
}

TEST(SystemCommand, ACommandTheHandsetHasRunsSilently) {
  ProfileTestHandset handset;
  testing::internal::CaptureStderr();
  RunSystemCommand({"/bin/launchctl", "load", "/System/Library/LaunchDaemons/com.apple.apsd.plist"});
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "");
  EXPECT_NE(handset.commands().find("launchctl load"), std::string::npos);
}

}  // namespace
