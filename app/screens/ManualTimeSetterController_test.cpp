// The end-time picker of manual mode tells the daemon when it is left, and only of a change.

#include "app/screens/ManualTimeSetterController.h"

#include <gtest/gtest.h>

#include "app/model/Model.h"
#include "platform/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/HeadlessDriver.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/support/app/ScreensTestHandset.h"

namespace {

// Each test starts a fresh handset with the clock fixed at 9:15:00 today.
class ManualEndScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(handset.isReady());
    // A whole five minutes: three hours later is an entry of the picker's minute wheel.
    platform::LocalTime today = platform::localTime(platform::now());
    platform::setFakeNow(platform::makeLocalTime(today.year, today.month, today.day, 9, 15, 0));
  }
  // Clearing the fake time puts the clock back on real time for the tests that follow.
  void TearDown() override { platform::setFakeNow(std::nullopt); }

  ui::HeadlessDriver& driver() { return handset.driver(); }
  // Opens the end screen by tapping "Ends" and returns it only if it became the top screen, null
  // otherwise.
  ManualTimeSetterController* openEnds() {
    if (!driver().tapRow("Ends")) {
      return nullptr;
    }
    return dynamic_cast<ManualTimeSetterController*>(driver().topViewController());
  }
  // Reads the end from the model, giving 0 when none is stored or it is not a date.
  double storedEnd() {
    auto stored = Model::GetModel().GetValue(DateUntilManualModeIsApplicableKey);
    return stored && stored->asDate() ? stored->asDate()->unixSeconds() : 0;
  }

  ScreensTestHandset handset;
};

TEST_F(ManualEndScreenTest, LeavingPostsOnlyWhenTheModeOrItsEndChanged) {
  ASSERT_TRUE(driver().flipSwitch("Silent Now"));
  (void)handset.posts();
  double end = storedEnd();
  // With the clock fixed at 9:15:00 the end is exactly 12:15:00.
  ASSERT_EQ(end, platform::now() + 3 * 3600);

  struct Case {
    const char* visit;
    std::vector<int> minuteTurns;
    std::vector<std::string> posted;
  };
  // The visits run in order on shared state: each one records its baseline when opened, so
  // returning to the same minute posts nothing and only the last visit changes the end.
  const Case cases[] = {
      {"untouched", {}, {}},
      {"away and back to the same minute", {1, -1}, {}},
      {"five minutes later", {1}, {ManualSwitchedOnNotification}},
  };
  for (const Case& visit : cases) {
    SCOPED_TRACE(visit.visit);
    ManualTimeSetterController* screen = openEnds();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), "Manual Settings");
    ui::DatePicker* picker = driver().picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->datePickerMode(), ui::DatePickerMode::DateAndTime);
    EXPECT_EQ(picker->minuteInterval(), 5);
    // Opening the screen selects the first row, which puts the picker at the stored end.
    EXPECT_EQ(picker->date(), storedEnd()) << "the picker starts at the stored end";
    for (int turn : visit.minuteTurns) {
      // Each turn moves the minute wheel one step, five minutes at this interval.
      ASSERT_TRUE(driver().movePicker(ui::DatePicker::Field::Minute, turn));
    }
    EXPECT_TRUE(handset.posts().empty()) << "turns are stored, not announced";
    ASSERT_TRUE(driver().goBack());
    EXPECT_EQ(handset.postedNames(), visit.posted);
  }
  // After the single net turn the end is 12:20:00, both in the model and in the settings file.
  EXPECT_EQ(storedEnd(), end + 5 * 60);
  EXPECT_EQ(handset.read(SettingsFilePath).find(DateUntilManualModeIsApplicableKey)->asDate()->unixSeconds(),
            end + 5 * 60);
}

// Manual mode was never switched on, so moving the end by an hour posts the switch-off notice when
// the screen is left.
TEST_F(ManualEndScreenTest, EndChangedWhileManualModeIsOffTellsTheDaemonItIsOff) {
  ASSERT_NE(openEnds(), nullptr);
  ASSERT_TRUE(driver().movePicker(ui::DatePicker::Field::Hour, 1));
  ASSERT_TRUE(driver().goBack());
  EXPECT_EQ(handset.postedNames(), std::vector<std::string>{ManualSwitchedOffNotification});
}

}  // namespace
