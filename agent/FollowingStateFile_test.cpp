/*
 * Tests the state file's round trip, its tolerance of bad content, and how its path is chosen from
 * XDG_STATE_HOME and HOME. Each test works in a fresh temporary directory. The path test changes
 * the environment and restores HOME afterwards.
 */
#include "agent/FollowingStateFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/FileSystem.h"
#include "platform/TempDirectory.h"

namespace {

TEST(FollowingStateFile, KeepsWhatWasRemembered) {
  platform::TempDirectory directory("hushwell-agent");
  // The file lies two directories deep inside the fresh directory, so the first write has to make
  // them.
  std::string path = directory.file("state/hushwell/feedbackd.plist");
  EXPECT_EQ(ReadFollowingState(path), FollowingState{}) << "nothing remembered yet";

  FollowingState taken{"quiet", "silent", 7};
  ASSERT_TRUE(WriteFollowingState(path, taken)) << "the directory is made";
  EXPECT_EQ(ReadFollowingState(path), taken);
  // Writing the empty state replaces the whole file, so none of the earlier values survive.
  ASSERT_TRUE(WriteFollowingState(path, {}));
  EXPECT_EQ(ReadFollowingState(path), FollowingState{});
}

TEST(FollowingStateFile, GarbageReadsAsNothingRemembered) {
  platform::TempDirectory directory("hushwell-agent");
  std::string path = directory.file("feedbackd.plist");
  // An empty file, plain text, a plist whose root is an array, and a dictionary whose keys all
  // hold the wrong type must each read as the default state.
  for (const char* content : {"", "not a property list", "<plist><array/></plist>",
                              "<plist><dict><key>OwnersProfile</key><integer>3</integer><key>FollowedProfile</key>"
                              "<string>x</string></dict></plist>"}) {
    ASSERT_TRUE(platform::writeFileAtomically(path, content));
    EXPECT_EQ(ReadFollowingState(path), FollowingState{}) << content;
  }
}

TEST(FollowingStateFile, LivesInTheUsersStateDirectory) {
  struct Case {
    const char* stateHome;  // none: unset
    const char* expected;
  };
  // HOME is saved because setenv changes it for the rest of the test process.
  std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  ::setenv("HOME", "/home/owner", 1);
  for (const Case& tested : {Case{nullptr, "/home/owner/.local/state/hushwell/feedbackd.plist"},
                             Case{"/run/state", "/run/state/hushwell/feedbackd.plist"},
                             Case{"relative", "/home/owner/.local/state/hushwell/feedbackd.plist"}}) {
    if (tested.stateHome != nullptr) {
      ::setenv("XDG_STATE_HOME", tested.stateHome, 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
    EXPECT_EQ(FollowingStateFilePath(), tested.expected) << (tested.stateHome ? tested.stateHome : "(unset)");
  }
  ::unsetenv("XDG_STATE_HOME");
  ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
