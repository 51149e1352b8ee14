/*
 * Tests of the main screen, each driving a fresh simulated handset through a headless driver that
 * flips switches, taps rows, answers alerts and reads the rendered screen text. They check that
 * the automatic-mode switch adds and removes the schedule rows and stores the setting before the
 * daemon is told. They also check that the status row and schedule pictures follow the daemon's
 * reports, and that the bypass row posts only after Ok. The last test starts from an unreadable
 * settings file and checks that defaults are shown and the file is never overwritten.
 */
#include "app/screens/MainTableController.h"

#include <gtest/gtest.h>

#include "app/model/CalenderSchedule.h"
#include "app/screens/MultipleTimeCell.h"
#include "app/screens/Section.h"
#include "platform/FileSystem.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/TableView.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/support/app/ScreensTestHandset.h"

namespace {

using platform::PlistValue;

// Each test gets its own handset; SetUp stops the test early if the handset could not be prepared.
class MainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(handset.isReady()); }

  // The section is looked up by its fixed index in the main screen's shared data source and
  // dereferenced without a check.
  Section& automaticSection() { return *handset.mainScreen().dataSource[MainTableController::AutomaticSection]; }
  std::string scheduleRowName(std::size_t index) {
    // Fixed rows are not schedule rows, so the cast yields null; the helper then returns a marker
    // text, which makes a failed name check readable instead of crashing.
    auto* row = dynamic_cast<MultipleTimeCell*>(automaticSection().cellAtIndex(index).get());
    return row != nullptr ? row->schedule->Name() : "(not a schedule row)";
  }
  std::string screen() { return handset.driver().screenText(); }

  ScreensTestHandset handset;
};

TEST_F(MainScreenTest, AutomaticModeSwitchRemovesAndRestoresTheScheduleRowsCalendarLast) {
  // The handset starts with automatic mode off: only the two fixed rows.
  ASSERT_EQ(automaticSection().cellCount(), 2u);
  // Watching the settings file makes each recorded post carry a snapshot of that file taken when
  // it was posted.
  handset.watch(SettingsFilePath);

  ASSERT_TRUE(handset.driver().flipSwitch("Enable"));
  // Five rows: the two fixed rows plus three schedule rows, two named ones and the calendar
  // schedule last.
  ASSERT_EQ(automaticSection().cellCount(), 5u);
  EXPECT_EQ(scheduleRowName(2), "Weeknights");
  EXPECT_EQ(scheduleRowName(3), "Weekend nights");
  auto* last = dynamic_cast<MultipleTimeCell*>(automaticSection().cellAtIndex(4).get());
  ASSERT_NE(last, nullptr);
  // Pointer equality: the last row holds the very calendar schedule object, not a copy.
  EXPECT_EQ(last->schedule, CalenderSchedule::Schedule());
  // The table view itself also reports five rows, so the table was reloaded and not only the
  // section changed.
  EXPECT_EQ(handset.driver().table()->numberOfRowsInSection(MainTableController::AutomaticSection), 5);
  std::vector<ScreenPost> posts = handset.posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].name, RunHushwelldNotification);
  // The snapshot taken at the post already has AutomaticEnabled true, which proves the setting is
  // written before the daemon hears of it.
  EXPECT_NE(posts[0].watchedFile.find("<key>AutomaticEnabled</key>\n\t<true/>"), std::string::npos)
      << "written before the daemon is told: " << posts[0].watchedFile;

  ASSERT_TRUE(handset.driver().flipSwitch("Enable"));
  EXPECT_EQ(automaticSection().cellCount(), 2u);
  EXPECT_EQ(handset.driver().table()->numberOfRowsInSection(MainTableController::AutomaticSection), 2);
  // The schedule names no longer appear anywhere in the rendered text.
  EXPECT_EQ(screen().find("Weeknights"), std::string::npos) << screen();
  EXPECT_EQ(handset.read(SettingsFilePath).booleanFor(AutomaticEnabledKey), false);

  // Removing again changes nothing; adding twice never doubles the rows.
  handset.mainScreen().RemoveSchedules();
  // Calling RemoveSchedules when only the fixed rows are left keeps the count at two.
  EXPECT_EQ(automaticSection().cellCount(), 2u);
  ASSERT_TRUE(handset.driver().flipSwitch("Enable"));
  // The switch has already added the rows, so this extra AddSchedules must keep the count at five.
  handset.mainScreen().AddSchedules();
  EXPECT_EQ(automaticSection().cellCount(), 5u);
  EXPECT_EQ(scheduleRowName(2), "Weeknights");
}

TEST_F(MainScreenTest, StatusRowFollowsTheDaemonsStatusReports) {
  EXPECT_NE(screen().find("Active Profile : None"), std::string::npos) << screen();
  // Only the daemon's file changes here; the row refreshes only when a status report arrives.
  handset.setKey(DaemonSettingsFilePath, CurrentProfileKey, PlistValue(1));
  // Until the daemon reports, the row keeps what it showed.
  EXPECT_NE(screen().find("Active Profile : None"), std::string::npos) << screen();

  ASSERT_TRUE(handset.postFromOutside(StatusChangedNotification));
  // After the report, the stored profile index 1 is shown as "Silent", and index 0 below as
  // "None".
  EXPECT_NE(screen().find("Active Profile : Silent"), std::string::npos) << screen();

  handset.setKey(DaemonSettingsFilePath, CurrentProfileKey, PlistValue(0));
  // This report is posted under a literal name in capitals instead of the constant; the row is
  // still expected to follow it.
  ASSERT_TRUE(handset.postFromOutside("COM.BRINDLEWERK.STATUSCHANGED"));
  EXPECT_NE(screen().find("Active Profile : None"), std::string::npos) << screen();
}

TEST_F(MainScreenTest, ActiveScheduleReportRedrawsTheSchedulePictures) {
  ASSERT_TRUE(handset.driver().flipSwitch("Enable"));
  // Asks the table for the cell in the automatic section; "(none)" covers both a missing cell and
  // a cell without a picture.
  auto pictureOf = [this](int row) {
    auto cell = handset.driver().table()->cellForRowAtIndexPath({MainTableController::AutomaticSection, row});
    return cell && cell->image() ? cell->image()->fileName() : "(none)";
  };
  EXPECT_EQ(pictureOf(2), "ScheduleOn.png");
  // The daemon reports current schedule 1; after the report the first schedule row (row 2) shows
  // the active picture and row 3 stays merely on.
  handset.setKey(DaemonSettingsFilePath, CurrentScheduleKey, PlistValue(1));
  ASSERT_TRUE(handset.postFromOutside(ActiveScheduleChangedNotification));
  EXPECT_EQ(pictureOf(2), "ScheduleActive.png");
  EXPECT_EQ(pictureOf(3), "ScheduleOn.png");
  // The calendar mode is off on a fresh handset.
  EXPECT_EQ(pictureOf(4), "ScheduleOff.png");
}

TEST_F(MainScreenTest, BypassRowPostsOnlyWhenOkIsChosen) {
  struct Case {
    bool isBypassed;
    const char* answer;
    std::vector<std::string> posted;
  };
  // Four cases: each bypass state paired with each answer; only Ok posts, with On when not yet
  // bypassed and Off when bypassed.
  const Case cases[] = {
      {false, "Cancel", {}},
      {false, "Ok", {ByPassSilentSwitchOnNotification}},
      {true, "Cancel", {}},
      {true, "Ok", {ByPassSilentSwitchOffNotification}},
  };
  for (const Case& answer : cases) {
    SCOPED_TRACE(std::string(answer.isBypassed ? "bypassed, " : "not bypassed, ") + answer.answer);
    // The bypass state is set in the daemon's file and then announced, so the row's text reflects
    // it before the tap.
    handset.setKey(DaemonSettingsFilePath, ByPassSilentSwitchStatusKey, PlistValue(answer.isBypassed));
    ASSERT_TRUE(handset.postFromOutside(ByPassSilentSwitchFixDoneNotification));
    const char* rowText = answer.isBypassed ? "Enable iPhone Silent Switch" : "Disable/Bypass Silent Switch";
    ASSERT_NE(screen().find(rowText), std::string::npos) << screen();

    ASSERT_TRUE(handset.driver().tapRow(rowText));
    ASSERT_NE(handset.driver().visibleAlert(), nullptr);
    // The alert text comes from a different localized key depending on the current bypass state.
    EXPECT_EQ(handset.driver().visibleAlert()->message(),
              ui::localizedString(answer.isBypassed ? "UnfixMessage" : "FixMessage"));
    ASSERT_TRUE(handset.driver().answerAlert(answer.answer));
    EXPECT_EQ(handset.driver().visibleAlert(), nullptr);
    // Both the handset's record of posts and its bus record must list exactly the expected names,
    // empty after Cancel.
    EXPECT_EQ(handset.postedNames(), answer.posted);
    EXPECT_EQ(handset.busNames(), answer.posted);
    // Even after Ok the row keeps its old text, because it changes only when the daemon reports
    // back.
    EXPECT_NE(screen().find(rowText), std::string::npos) << "the row waits for the daemon: " << screen();
  }
}

TEST(MainScreenStart, UnreadableSettingsShowTheDefaultsAndAreNeverWrittenOver) {
  // The settings text stops without its closing tags, so it cannot be parsed even though it names
  // AutomaticEnabled as true.
  const std::string garbage = "<plist><dict><key>AutomaticEnabled</key><true/>";
  // The callback writes the broken settings file into the handset before the screens read it.
  ScreensTestHandset handset([&garbage](ScreensTestHandset& phone) {
    ASSERT_TRUE(platform::writeFileAtomically(phone.file(SettingsFilePath), garbage));
  });
  ASSERT_TRUE(handset.isReady());
  std::string shown = handset.driver().screenText();
  EXPECT_NE(shown.find("Silent Now"), std::string::npos) << shown;
  // Despite the true in the broken file, automatic mode reads as off: only the two fixed rows.
  EXPECT_EQ(handset.mainScreen().dataSource[MainTableController::AutomaticSection]->cellCount(), 2u)
      << "automatic mode reads as off";

  ASSERT_TRUE(handset.driver().flipSwitch("Enable"));
  EXPECT_EQ(handset.mainScreen().dataSource[MainTableController::AutomaticSection]->cellCount(), 5u);
  // Flipping the switch still adds the rows, yet the file keeps its broken bytes unchanged.
  EXPECT_EQ(platform::readFile(handset.file(SettingsFilePath)), garbage);
}

}  // namespace
