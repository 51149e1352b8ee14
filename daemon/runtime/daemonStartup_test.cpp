/*
 * Tests the start-up steps against a temporary handset root. One test plants a link where the data
 * directory belongs and checks that a real directory takes its place. The other plants files named
 * like leftovers and checks that only those beside the daemon's own atomically written files are
 * removed.
 */
#include "daemon/runtime/daemonStartup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/TempDirectory.h"
#include "shared/Paths.h"

namespace {

class DaemonStartupTest : public ::testing::Test {
 protected:
  // Maps a handset path into the temporary root.
  std::string path(const std::string& handsetPath) { return platform::handsetPath(handsetPath); }

  platform::TempDirectory root_{"hushwell-startup"};
  platform::ScopedHandsetRoot scopedRoot_{root_.path()};
};

TEST_F(DaemonStartupTest, PlantedLinkInTheDataDirectorysPlaceIsReplacedByADirectory) {
  std::string elsewhere = path("/private/root-only");
  ASSERT_TRUE(platform::makeDirectories(elsewhere));
  std::string data = path(DataDirectoryPath);
  ASSERT_TRUE(platform::makeDirectories(platform::parentDirectory(data)));
  // The data directory's place now holds a link to a directory elsewhere.
  ASSERT_EQ(::symlink(elsewhere.c_str(), data.c_str()), 0);

  EXPECT_TRUE(CreateLogDir());
  struct stat info {};
  ASSERT_EQ(::lstat(data.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode)) << "a directory of its own, not the link";
  // The link's target still exists and received nothing.
  EXPECT_EQ(platform::listDirectory(elsewhere)->size(), 0u);
}

// Leftovers of the daemon's own writes go; those of the app, of the system's other files and
// anything not named like a leftover stay.
TEST_F(DaemonStartupTest, OnlyLeftoversOfTheDaemonsOwnWritesAreRemoved) {
  struct Planted {
    std::string path;
    bool isRemoved;
  };
  // Leftover names take a leading dot and a random suffix. ErrorD4 goes while ErrorD5 stays,
  // because rotation numbers start at 0 and stay below the rotation count. InfoA belongs to
  // another process letter, the weather file is not one the daemon writes, and the springboard
  // file without a dot is the real file.
  const Planted planted[] = {
      {"/Applications/Hushwell.app/.daemonsettings.plist.Ab12Cd", true},
      {"/Applications/Hushwell.app/.settings.plist.Ab12Cd", false},
      {"/Applications/Hushwell.app/configs/.schedule.plist.Ab12Cd", false},
      {"/Applications/Hushwell.app/configs/.profiles.plist.Ab12Cd", false},
      {"/private/var/mobile/Library/Hushwell/.defaultProfile.plist.Ab12Cd", true},
      {"/private/var/mobile/Library/Hushwell/..OrigSystemSoundBehaviour.plist.Ab12Cd", true},
      {"/private/var/mobile/Library/Hushwell/.InfoD.plist.Ab12Cd", true},
      {"/private/var/mobile/Library/Hushwell/.ErrorD4.plist.Ab12Cd", true},
      {"/private/var/mobile/Library/Hushwell/.ErrorD5.plist.Ab12Cd", false},
      {"/private/var/mobile/Library/Hushwell/.InfoA.plist.Ab12Cd", false},
      {"/private/var/mobile/Library/Hushwell/.settings.plist.Ab12Cd", false},
      {"/private/var/mobile/Library/Preferences/.com.apple.springboard.plist.Ab12Cd", true},
      {"/private/var/mobile/Library/Preferences/.com.apple.mobilephone.plist.Ab12Cd", true},
      {"/private/var/mobile/Library/Preferences/.com.apple.mobilemail.plist.Ab12Cd", true},
      {"/private/var/mobile/Library/Preferences/.com.apple.preferences.sounds.plist.Ab12Cd", true},
      {"/private/var/mobile/Library/Preferences/.com.apple.weather.plist.Ab12Cd", false},
      {"/private/var/mobile/Library/Preferences/com.apple.springboard.plist", false},
      {"/System/Library/PrivateFrameworks/Celestial.framework/.SystemSoundBehaviour.plist.Ab12Cd", true},
  };
  for (const Planted& file : planted) {
    ASSERT_TRUE(platform::makeDirectories(platform::parentDirectory(path(file.path))));
    // Written in place, so planting a file leaves no leftover of its own.
    ASSERT_TRUE(platform::writeFileInPlace(path(file.path), "x"));
  }
  RemoveLeftoversOfInterruptedWrites();
  for (const Planted& file : planted) {
    // Each planted file must be gone exactly when it is marked as removed.
    EXPECT_EQ(platform::fileExists(path(file.path)), !file.isRemoved) << file.path;
  }
}

}  // namespace
