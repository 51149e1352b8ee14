// The name, reference and text rows: what they show, and the repeat list's choice of days.

#include "app/screens/NameCell.h"

#include <gtest/gtest.h>

#include "app/model/ManualSchedule.h"
#include "app/model/Schedule.h"
#include "app/screens/ProfileListController.h"
#include "app/screens/RepeatListController.h"
#include "app/screens/TextViewCell.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/support/app/ScreensTestHandset.h"

namespace {

class NameRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(handset.isReady()); }

  ScreensTestHandset handset{[](ScreensTestHandset& phone) {
    platform::PlistValue profiles = phone.read(ProfilesFilePath);
    platform::PlistValue meeting = *profiles.find("1");
    meeting.set(NameKey, "Meeting");
    profiles.set("2", meeting);
    phone.write(ProfilesFilePath, profiles);
  }};
  ui::TableView table{ui::Rect{}, ui::TableViewStyle::Grouped};
};

TEST_F(NameRowsTest, RowsShowLabelAndValueFromTheRecordWithTheDisclosure) {
  std::shared_ptr<Schedule> stored = Schedule::AllSchedules().front();
  std::shared_ptr<Schedule> fresh = Schedule::CreateNewSchedule();
  struct Case {
    const char* row;
    CellPointer cell;
    std::string text;
  };
  const Case cases[] = {
      {"profile", NameCell::initWithSchedule(*stored, std::nullopt, {}), "Profile :     Silent"},
      {"repeat days", SceduleRepeatStringCell::initWithSchedule(*fresh, std::nullopt, {}), "Repeats :     Everyday"},
      {"new schedule's name", ScheduleNameCell::initWithSchedule(*fresh, std::nullopt, {}), "Name     "},
      {"stored name", ScheduleNameCell::initWithSchedule(*stored, std::nullopt, {}), "Name     Weeknights"},
      {"manual profile", ManualProfileCell::init(), "Profile :     Silent"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.row);
    auto cell = row.cell->getTableViewCell(table);
    EXPECT_EQ(cell->text(), row.text);
    EXPECT_EQ(cell->accessoryType(), ui::AccessoryType::DisclosureIndicator);
    EXPECT_TRUE(cell->hidesAccessoryWhenEditing());
  }
  // Read at every drawing: a choice made on a deeper screen shows on return.
  fresh->SetValue(NameKey, platform::PlistValue("Nights"));
  EXPECT_EQ(cases[2].cell->getTableViewCell(table)->text(), "Name     Nights");
}

TEST_F(NameRowsTest, ManualProfileRowPicksTheManualModeProfile) {
  ASSERT_TRUE(handset.driver().tapRow("Profile :     "));
  auto* list = dynamic_cast<ProfileListController*>(handset.driver().topViewController());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->schedule, ManualSchedule::Schedule().get());
  EXPECT_EQ(handset.driver().table()->cellForRowAtIndexPath({0, 0})->accessoryType(), ui::AccessoryType::Checkmark);
  ASSERT_TRUE(handset.driver().tapRow("Meeting"));
  EXPECT_EQ(handset.read(SettingsFilePath).integerFor(ManualModeProfileKey), 2);
  EXPECT_EQ(handset.postedNames(), std::vector<std::string>{ManualProfileChangedNotification});
  EXPECT_EQ(handset.driver().table()->cellForRowAtIndexPath({0, 0})->accessoryType(), ui::AccessoryType::None);
  // Ticking the ticked row again changes nothing.
  ASSERT_TRUE(handset.driver().tapRow("Meeting"));
  EXPECT_TRUE(handset.postedNames().empty());
  ASSERT_TRUE(handset.driver().goBack());
  EXPECT_NE(handset.driver().screenText().find("Profile :     Meeting"), std::string::npos)
      << handset.driver().screenText();
}

TEST_F(NameRowsTest, RepeatListKeepsDaysAscendingAndStoresOnlyOnDone) {
  std::shared_ptr<Schedule> schedule = Schedule::CreateNewSchedule();
  schedule->SetRepeatArray(platform::PlistValue::array());
  RepeatListController list(*schedule);
  EXPECT_TRUE(list.userSelectedDays.empty());
  for (int day : {7, 2, 1, 2}) {
    list.addDay(day);
  }
  EXPECT_EQ(list.userSelectedDays, (std::vector<int>{1, 2, 7}));
  list.removeDay(4);
  EXPECT_EQ(list.userSelectedDays, (std::vector<int>{1, 2, 7}));
  list.removeDay(2);
  EXPECT_EQ(list.userSelectedDays, (std::vector<int>{1, 7}));
  EXPECT_EQ(schedule->GetRepeatArray()->size(), 0u) << "the schedule is untouched until Done";

  // Redrawing the rows shows the choice, not the stored days.
  std::shared_ptr<Schedule> everyDay = Schedule::CreateNewSchedule();
  RepeatListController redrawn(*everyDay);
  redrawn.removeDay(3);
  auto cell = redrawn.cellForRowAtIndexPath(table, {0, 2});
  EXPECT_EQ(cell->text(), "Tuesday");
  EXPECT_EQ(cell->accessoryType(), ui::AccessoryType::None);
}

TEST_F(NameRowsTest, TextBlockIs190PointsHighWithItsTextIn175) {
  auto row = TextViewCell::initWithTitle("");
  EXPECT_EQ(row->getHeight(), 190);
  auto cell = row->getTableViewCell(table);
  auto* text = dynamic_cast<ui::TextView*>(cell->subviews().back().get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->frame().height, 175);
  EXPECT_FALSE(text->isEditable());
  EXPECT_FALSE(text->text().empty());
  EXPECT_EQ(cell->selectionStyle(), ui::SelectionStyle::None);
}

}  // namespace
