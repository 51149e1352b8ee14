// The app in a real 80 by 24 terminal on a running simulated handset, driven by keys, with the
// daemon answering on the handset bus.

#include <gtest/gtest.h>

#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Paths.h"
#include "tests/e2e/SimulatedHandset.h"
#include "tests/support/ui/TmuxSession.h"

namespace {

using namespace std::chrono_literals;
using e2e::SimulatedHandset;

// Every wait is bounded, so a program that stops answering fails the test instead of hanging it.
constexpr auto Watchdog = 20s;
constexpr double DaemonTimeout = 20;

class HushwellInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone_.isUp()) << phone_.failure();
    std::vector<std::string> environment = phone_.environment();
    environment.insert(environment.end(), {"LANG=C.UTF-8", "HUSHWELL_ROOT=" + phone_.root(),
                                           "DBUS_SYSTEM_BUS_ADDRESS=" + phone_.state()->busAddress});
    session_ = ui::TmuxSession::start({e2e::builtProgram("app/Hushwell")}, 80, 24, environment);
    ASSERT_NE(session_, nullptr) << "tmux could not start the app";
    ASSERT_TRUE(session_->waitFor("Active Profile : None", Watchdog)) << session_->capture();
  }

  // Sends keys, then waits for text to appear on the line that holds the focus mark.
  void pressUntilFocused(const std::vector<std::string>& keys, const std::string& text) {
    ASSERT_TRUE(session_->sendKeys(keys));
    ASSERT_TRUE(session_->waitFor("\u25B6 " + text, Watchdog)) << session_->capture();
  }

  SimulatedHandset phone_;
  std::unique_ptr<ui::TmuxSession> session_;
};

TEST_F(HushwellInTerminal, SilentNowByKeyboardIsAppliedByTheDaemonAndShownWithoutAKey) {
  pressUntilFocused({"Down"}, "Silent Now");
  ASSERT_TRUE(session_->sendKeys({"Space"}));

  // The daemon applies the manual-mode profile ("Silent" on a fresh handset)...
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [this] {
        platform::PlistValue state = phone_.plist(DaemonSettingsFilePath);
        return state.integerFor(CurrentProfileKey) == 1 && state.integerFor(CurrentScheduleKey) == ManualEventId;
      },
      DaemonTimeout))
      << phone_.diagnostics();
  EXPECT_EQ(phone_.plist(SettingsFilePath).booleanFor(IsManualKey), true);
  // ...and the status row repaints on the daemon's report alone: no key is pressed meanwhile.
  ASSERT_TRUE(session_->waitFor("Active Profile : Silent", Watchdog)) << session_->capture();
  EXPECT_NE(session_->capture().find("[ ON]"), std::string::npos) << session_->capture();

  // Off again: the daemon restores the owner's own settings.
  ASSERT_TRUE(session_->sendKeys({"Space"}));
  ASSERT_TRUE(session_->waitFor("Active Profile : None", Watchdog)) << session_->capture();
  EXPECT_EQ(phone_.plist(DaemonSettingsFilePath).integerFor(CurrentProfileKey), DefaultProfileId);

  ASSERT_TRUE(session_->sendKeys({"q"}));
  EXPECT_EQ(session_->waitForExit(Watchdog), 0) << session_->capture();
}

TEST_F(HushwellInTerminal, ScheduleCreatedByKeyboardIsSavedToTheScheduleFile) {
  pressUntilFocused({"Down", "Down", "Down", "Down", "Down"}, "Create New Schedule");
  ASSERT_TRUE(session_->sendKeys({"Enter"}));
  ASSERT_TRUE(session_->waitFor("New Schedule", Watchdog)) << session_->capture();

  // The name: typed into the name editor, stored by the return key, the editor closed by Esc.
  pressUntilFocused({}, "Name");
  ASSERT_TRUE(session_->sendKeys({"Enter"}));
  ASSERT_TRUE(session_->waitFor("Enter Schedule Name Here", Watchdog)) << session_->capture();
  ASSERT_TRUE(session_->sendText("Nights"));
  ASSERT_TRUE(session_->sendKeys({"Enter", "Escape"}));
  ASSERT_TRUE(session_->waitFor("Name     Nights", Watchdog)) << session_->capture();

  // "Done" on the bar: Tab to the bar, right past the back button, Enter.
  ASSERT_TRUE(session_->sendKeys({"Tab", "Right", "Enter"}));
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [this] {
        platform::PlistValue schedules = phone_.plist(ScheduleFilePath);
        const platform::PlistValue* entry = schedules.find("3");
        return entry != nullptr && entry->stringFor(NameKey) == "Nights";
      },
      DaemonTimeout))
      << session_->capture();
  ASSERT_TRUE(session_->waitFor("Create New Schedule", Watchdog)) << session_->capture();

  ASSERT_TRUE(session_->sendKeys({"q"}));
  EXPECT_EQ(session_->waitForExit(Watchdog), 0) << session_->capture();
}

}  // namespace
