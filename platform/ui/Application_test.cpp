/*
 * Tests Application and the code around it inside a private handset root. Each test gets a fresh
 * directory that HUSHWELL_ROOT points to, so an opener script or hardware file written by one test
 * never reaches another. The tests cover opening addresses through a fake opener that logs its
 * arguments, launch and terminate reaching the delegate once each, the display handler a starting
 * spinner calls, and Device values read from the hardware property list.
 */
#include "platform/ui/Application.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "platform/PlistFile.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Device.h"

namespace {

// A private handset root for one test, set as HUSHWELL_ROOT and removed afterwards.
class HandsetRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name together make the directory unique, so parallel runs and
    // sibling tests never share one.
    root_ =
        std::filesystem::path(::testing::TempDir()) / ("ui-root-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers from an earlier run that stopped early are removed before the directory is made
    // again.
    std::filesystem::remove_all(root_);
    ASSERT_TRUE(platform::makeDirectories(root_.string()));
    ::setenv("HUSHWELL_ROOT", root_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("HUSHWELL_ROOT");
    // HUSHWELL_ROOT is unset before the removal, so nothing after the test resolves paths under a
    // root that no longer exists.
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};

// Counts each delegate call, so a test can check that a repeated launch or terminate reaches the
// delegate only once.
struct NoDelegate : ui::ApplicationDelegate {
  void applicationDidFinishLaunching(ui::Application&) override { ++launches; }
  void applicationWillTerminate(ui::Application&) override { ++terminations; }
  int launches = 0;
  int terminations = 0;
};

TEST_F(HandsetRootTest, OpenUrlRunsTheHandsetsOpenerWithTheAddressAsOneArgument) {
  ASSERT_TRUE(platform::makeDirectories((root_ / "usr/bin").string()));
  std::filesystem::path log = root_ / "opened.log";
  std::filesystem::path opener = root_ / "usr/bin/xdg-open";
  {
    std::ofstream script(opener);
    // Writes every argument followed by '|' and ends the call with a newline, so one whole
    // argument logs as "address|" and any split would show extra bars.
    script << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << log.string() << "'\nprintf '\\n' >> '" << log.string() << "'\n";
  }
  ::chmod(opener.c_str(), 0755);

  ui::Application application(std::make_unique<NoDelegate>());
  EXPECT_EQ(ui::Application::sharedApplication(), &application);
  // Spaces, '&', ';' and "$(...)" would split the address or run a command if a shell read it; the
  // log check below expects it to arrive whole, and no file x may appear.
  std::string address = "mailto://help@example.org?subject=Feedback&body=UID=a b;$(touch x)";
  EXPECT_TRUE(application.openURL(address));
  // A leading '-' and an empty address are refused before the opener runs, so the log holds only
  // the one line.
  EXPECT_FALSE(application.openURL("--help"));
  EXPECT_FALSE(application.openURL(""));
  EXPECT_EQ(platform::readFile(log.string()).value_or(""), address + "|\n");
  EXPECT_FALSE(std::filesystem::exists(root_ / "x"));
  // Only the accepted call set the flag; taking it clears it, so the second take is false.
  EXPECT_TRUE(application.takeNeedsFullRepaint());
  EXPECT_FALSE(application.takeNeedsFullRepaint());
}

// The fresh root has no usr/bin/xdg-open, so the opener cannot run and openURL gives false.
TEST_F(HandsetRootTest, OpenUrlFailsQuietlyWithoutAnOpener) {
  ui::Application application(std::make_unique<NoDelegate>());
  EXPECT_FALSE(application.openURL("https://example.org/faq"));
}

TEST_F(HandsetRootTest, LaunchAndTerminateReachTheDelegateOnce) {
  auto delegate = std::make_unique<NoDelegate>();
  NoDelegate* seen = delegate.get();
  {
    ui::Application application(std::move(delegate));
    application.finishLaunching();
    application.finishLaunching();
    application.terminate();
    application.terminate();
    EXPECT_EQ(seen->launches, 1);
    EXPECT_EQ(seen->terminations, 1);
  }
  // The destructor put back the application made before this one, and there was none.
  EXPECT_EQ(ui::Application::sharedApplication(), nullptr);
}

TEST_F(HandsetRootTest, SpinnerIsShownAtOnceBeforeBlockingWork) {
  ui::Application application(std::make_unique<NoDelegate>());
  int displays = 0;
  application.setDisplayHandler([&] { ++displays; });
  // startAnimating is expected to call the display handler exactly once, through displayNow.
  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::Rect{150, 198, 20, 20});
  spinner->startAnimating();
  EXPECT_EQ(displays, 1);
  EXPECT_TRUE(spinner->isAnimating());
}

// With no hardware file every value is empty. A number given as Name and a missing systemName also
// read as "", and a file that is not a property list empties them all.
TEST_F(HandsetRootTest, DeviceIdentityComesFromTheHardwareFileAndAbsentValuesAreEmpty) {
  ui::Device none = ui::Device::currentDevice();
  EXPECT_EQ(none.uniqueIdentifier(), "");
  EXPECT_EQ(none.systemVersion(), "");

  std::string directory = (root_ / "private/var/run/handset").string();
  ASSERT_TRUE(platform::makeDirectories(directory));
  platform::PlistValue hardware = platform::PlistValue::dictionary();
  hardware.set("UniqueIdentifier", "0f1e-2d3c");
  hardware.set("Model", "iPhone");
  hardware.set("Name", 42);
  hardware.set("RingerState", true);
  ASSERT_TRUE(platform::writePlistAtomically(directory + "/hardware.plist", hardware));
  ui::Device device = ui::Device::currentDevice();
  EXPECT_EQ(device.uniqueIdentifier(), "0f1e-2d3c");
  EXPECT_EQ(device.model(), "iPhone");
  EXPECT_EQ(device.name(), "");
  EXPECT_EQ(device.systemName(), "");

  ASSERT_TRUE(platform::writeFileAtomically(directory + "/hardware.plist", "not a property list"));
  EXPECT_EQ(ui::Device::currentDevice().model(), "");
}

}  // namespace
