/*
 * Checks the "Silent Now" switch end to end: switching on must store manual mode with an end three
 * hours ahead in the settings before any daemon notice. Each end-time row answers the switch with
 * its own post, and the main screen then shows the new end. Switching off must store the mode as
 * off and post a single switch-off notice.
 */
#include "app/screens/ManualTimeCell.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/ui/HeadlessDriver.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/support/app/ScreensTestHandset.h"

namespace {

using platform::PlistValue;

class SilentNowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(handset.isReady()); }

  std::string screen() { return handset.driver().screenText(); }

  ScreensTestHandset handset;
};

TEST_F(SilentNowTest, SwitchingOnSetsTheEndThreeHoursAheadBeforeTellingTheDaemon) {
  // Each later post carries a snapshot of the settings file as it was at that moment.
  handset.watch(SettingsFilePath);
  // The clock is read on both sides of the flip; the stored end must lie within these readings
  // plus three hours, with one second of slack either side.
  double before = platform::now();
  ASSERT_TRUE(handset.driver().flipSwitch("Silent Now"));
  double after = platform::now();

  PlistValue settings = handset.read(SettingsFilePath);
  EXPECT_EQ(settings.booleanFor(IsManualKey), true);
  auto end = settings.dateFor(DateUntilManualModeIsApplicableKey);
  ASSERT_TRUE(end.has_value());
  EXPECT_GE(end->unixSeconds(), before + ManualTimeCell::ManualModeLength - 1);
  EXPECT_LE(end->unixSeconds(), after + ManualTimeCell::ManualModeLength + 1);

  // Each end-time row (the main screen's and the end-time screen's) answers the switch.
  std::vector<ScreenPost> posts = handset.posts();
  // Two posts: two end-time rows exist, and each one observes the switch and posts for itself.
  ASSERT_EQ(posts.size(), 2u);
  for (const ScreenPost& post : posts) {
    EXPECT_EQ(post.name, ManualSwitchedOnNotification);
    // Both snapshots already hold the end date and the manual flag, so the daemon reads the new
    // end together with the switch.
    EXPECT_NE(post.watchedFile.find("<key>DateUntilManualModeIsApplicable</key>"), std::string::npos)
        << "the end is written before the daemon is told";
    EXPECT_NE(post.watchedFile.find("<key>isManual</key>\n\t<true/>"), std::string::npos);
  }
  EXPECT_EQ(handset.busNames(), (std::vector<std::string>{ManualSwitchedOnNotification, ManualSwitchedOnNotification}));
  // Either form is accepted, because switching on after 21:00 puts the end three hours later on
  // the next day.
  bool showsEnd = screen().find("Ends     Today at") != std::string::npos ||
                  screen().find("Ends     Tomorrow at") != std::string::npos;
  EXPECT_TRUE(showsEnd) << screen();

  ASSERT_TRUE(handset.driver().flipSwitch("Silent Now"));
  EXPECT_EQ(handset.read(SettingsFilePath).booleanFor(IsManualKey), false);
  // Only the switch-off post is expected here, since the earlier posts were already read out
  // above.
  EXPECT_EQ(handset.postedNames(), std::vector<std::string>{ManualSwitchedOffNotification});
}

}  // namespace
