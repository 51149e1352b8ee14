// The rows that edit one value each, on the records they edit.

#include <gtest/gtest.h>

#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "app/model/TimeOfDay.h"
#include "app/screens/BaseController.h"
#include "app/screens/CheckmarkCell.h"
#include "app/screens/MultipleTimeCell.h"
#include "app/screens/OnOffCell.h"
#include "app/screens/ScheduleTimeCell.h"
#include "app/screens/ScreenClasses.h"
#include "app/screens/ScreenDefinitions.h"
#include "app/screens/Section.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/support/app/ScreensTestHandset.h"

namespace {

using platform::PlistValue;

class RowsTest : public ::testing::Test {
 protected:
  // Every test needs the handset's files in place, and a failed check here stops the test before
  // its body runs.
  void SetUp() override { ASSERT_TRUE(handset.isReady()); }

  ScreensTestHandset handset;
  ui::TableView table{ui::Rect{}, ui::TableViewStyle::Grouped};
};

TEST_F(RowsTest, SwitchAndCheckmarkRowsStoreThroughTheirRecord) {
  std::shared_ptr<Schedule> schedule = Schedule::AllSchedules().front();
  handset.watch(ScheduleFilePath);

  // The switch starts on because schedule 1 is stored enabled. Toggling it writes false to entry
  // "1" and posts one schedule-changed notice.
  auto onOff = OnOffCell::initWithTitle("Enable", EnabledKey, *schedule);
  auto cell = onOff->getTableViewCell(table);
  auto* control = cell->viewWithTag<ui::Switch>(OnOffCell::SwitchTag);
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->isOn());
  EXPECT_EQ(cell->selectionStyle(), ui::SelectionStyle::None);
  control->toggle();
  std::vector<ScreenPost> posts = handset.posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].name, ScheduleChangedNotification);
  EXPECT_EQ(handset.read(ScheduleFilePath).find("1")->booleanFor(EnabledKey), false);

  // A checkmark row negates the value on each selection and shows it.
  auto checkmark = CheckmarkCell::initWithTitle("Enable", EnabledKey, *schedule);
  // The checkmark row reads the value the switch just stored as false, so it starts unticked. One
  // selection then stores true and ticks it.
  auto ticked = checkmark->getTableViewCell(table);
  EXPECT_EQ(ticked->accessoryType(), ui::AccessoryType::None);
  BaseController screen;
  checkmark->cellSelected(screen);
  EXPECT_EQ(ticked->accessoryType(), ui::AccessoryType::Checkmark);
  EXPECT_EQ(handset.read(ScheduleFilePath).find("1")->booleanFor(EnabledKey), true);
  EXPECT_EQ(handset.postedNames(), std::vector<std::string>{ScheduleChangedNotification});
}

TEST_F(RowsTest, ScheduleTimeRowStoresThePickedTimeOfDay) {
  std::shared_ptr<Schedule> schedule = Schedule::AllSchedules().front();
  auto row = ScheduleTimeCell::initWithTitle("Starts", std::nullopt, {}, StartTimeKey, *schedule);
  ui::DatePicker picker;
  // 23 * 3600 + 55 * 60 is 85800 seconds after midnight, which is 11:55 PM.
  picker.setDate(GetDateFromInteger(23 * 3600 + 55 * 60));
  // Without a cell (nothing selected in the picker screen) nothing changes.
  row->setTime(picker, nullptr);
  // 79200 seconds is 22:00, the start stored for schedule 1. It is left alone because no cell was
  // given.
  EXPECT_EQ(schedule->StartTime(), 79200);

  auto cell = row->getTableViewCell(table);
  // The row drawn by getTableViewCell pads the title with five spaces, while setTime below redraws
  // it with the seven-space gap it passes to textWithTime.
  EXPECT_EQ(cell->text(), "Starts     10:00 PM");
  row->setTime(picker, cell.get());
  EXPECT_EQ(schedule->StartTime(), 23 * 3600 + 55 * 60);
  EXPECT_EQ(handset.read(ScheduleFilePath).find("1")->integerFor(StartTimeKey), 23 * 3600 + 55 * 60);
  EXPECT_EQ(cell->text(), "Starts       11:55 PM");
  EXPECT_EQ(handset.postedNames(), std::vector<std::string>{ScheduleChangedNotification});
}

TEST_F(RowsTest, SchedulePictureTellsActiveBeforeEnabled) {
  struct Case {
    bool isEnabled;
    int currentSchedule;
    const char* picture;
  };
  // A current schedule of 1, this schedule's number, shows the active picture whatever the switch
  // says. A value of 0 or another number falls back to on or off, following the switch.
  const Case cases[] = {
      {true, 0, MultipleTimeCell::ScheduleOnImagePath},
      {false, 0, MultipleTimeCell::ScheduleOffImagePath},
      {true, 1, MultipleTimeCell::ScheduleActiveImagePath},
      // The daemon's report wins over the switch.
      {false, 1, MultipleTimeCell::ScheduleActiveImagePath},
      {true, 2, MultipleTimeCell::ScheduleOnImagePath},
  };
  std::shared_ptr<Schedule> schedule = Schedule::AllSchedules().front();
  auto row = MultipleTimeCell::initWithSchedule(schedule);
  for (const Case& state : cases) {
    SCOPED_TRACE(std::string(state.isEnabled ? "enabled" : "off") + ", current " +
                 std::to_string(state.currentSchedule));
    schedule->SetBoolValue(EnabledKey, state.isEnabled);
    // The daemon's settings file holds which schedule is running, and it is rewritten before each
    // read of the picture.
    handset.setKey(DaemonSettingsFilePath, CurrentScheduleKey, PlistValue(state.currentSchedule));
    EXPECT_EQ(row->GetOnOffImagePath(), state.picture);
    auto cell = row->getTableViewCell(table);
    ASSERT_NE(cell->image(), nullptr) << "the picture is installed in the bundle";
  }
  // Three lines: the name, the days with the times, the profile.
  auto cell = row->getTableViewCell(table);
  // Tags 70, 85 and 100 pick the three labels. The second label joins the repeat days with the
  // start and end times.
  EXPECT_EQ(cell->viewWithTag<ui::Label>(70)->text(), "Weeknights");
  EXPECT_EQ(cell->viewWithTag<ui::Label>(85)->text(), "Sun,Mon,Tue,Wed,Thu (10:00 PM - 07:00 AM)");
  EXPECT_EQ(cell->viewWithTag<ui::Label>(100)->text(), "Silent Profile");
  EXPECT_EQ(row->getHeight(), 65);
}

TEST_F(RowsTest, SelectionOpensTheNamedScreenOrNothing) {
  auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<BaseController>());
  auto* root = navigation->topViewController();
  struct Case {
    const char* className;
    bool opens;
  };
  // The row names its next screen by class name. A name with no such class pushes nothing, so the
  // stack keeps one screen.
  const Case cases[] = {{"BaseController", true}, {"NoSuchController", false}};
  for (const Case& target : cases) {
    SCOPED_TRACE(target.className);
    auto row = BaseCell::initWithTitle("Deeper", target.className, GetCreditsDataSource());
    row->cellSelected(*root);
    ASSERT_EQ(navigation->viewControllers().size(), target.opens ? 2u : 1u);
    if (target.opens) {
      auto* opened = dynamic_cast<BaseController*>(navigation->topViewController());
      ASSERT_NE(opened, nullptr);
      EXPECT_EQ(opened->title(), "Deeper");
      EXPECT_EQ(opened->dataSource, GetCreditsDataSource());
      (void)navigation->popViewControllerAnimated(ui::Animated::No);
    }
  }
  // A new schedule's row opens the schedule editor, whatever else it carries.
  std::shared_ptr<Schedule> edited;
  // The registered maker records the schedule it is handed and returns a plain screen titled
  // Editor.
  RegisterScheduleEditor([&edited](std::shared_ptr<Schedule> schedule) {
    edited = schedule;
    return std::make_shared<BaseController>(schedule->ViewDataSource(), "Editor");
  });
  auto create = BaseCell::initWithTitle("Create New Schedule", "BaseController", {}, true);
  create->profile = Profile::ProfileWithId(1).get();
  create->cellSelected(*root);
  // Clearing the maker keeps it from reaching later tests.
  RegisterScheduleEditor(nullptr);
  ASSERT_NE(edited, nullptr);
  EXPECT_TRUE(edited->IsNotCommited());
  // The new schedule is numbered 3, the next after the stored ones, and stays uncommitted until it
  // is saved.
  EXPECT_EQ(edited->ScheduleId(), "3");
  EXPECT_EQ(navigation->topViewController()->title(), "Editor");
  // The row keeps the editor's sections as its next data source.
  EXPECT_EQ(create->nextDataSource, edited->ViewDataSource());
}

TEST_F(RowsTest, BaseControllerShowsItsSectionsWithDefaultHeights) {
  auto tall = MultipleTimeCell::initWithSchedule(Schedule::AllSchedules().front());
  SectionList list = {Section::initWithHeader("Header"), Section::initWithHeader("")};
  list[1]->addCell(BaseCell::initWithTitle("Plain"));
  list[1]->addCell(tall);
  BaseController screen(list, "Title");
  ui::TableView shown(ui::Rect{}, ui::TableViewStyle::Grouped);
  // Both sections count, even though the first has no rows and the second has an empty header.
  EXPECT_EQ(screen.numberOfSectionsInTableView(shown), 2);
  EXPECT_EQ(screen.numberOfRowsInSection(shown, 0), 0);
  EXPECT_EQ(screen.titleForHeaderInSection(shown, 0), "Header");
  EXPECT_EQ(screen.titleForHeaderInSection(shown, 1), "");
  // A plain row gets the default height of 40, while the schedule row reports its own 65.
  EXPECT_EQ(screen.heightForRowAtIndexPath(shown, {1, 0}), 40);
  EXPECT_EQ(screen.heightForRowAtIndexPath(shown, {1, 1}), 65);
  EXPECT_EQ(screen.cellForRowAtIndexPath(shown, {1, 0})->text(), "Plain");
}

TEST_F(RowsTest, CreditsAreHeadersWithLineBreaks) {
  const SectionList& credits = GetCreditsDataSource();
  ASSERT_EQ(credits.size(), 4u);
  for (const SectionPointer& section : credits) {
    // Credits are built from headers alone, so every section has zero rows.
    EXPECT_EQ(section->cellCount(), 0u);
  }
  EXPECT_EQ(credits[1]->header(), "Hushwell\nQuiet hours for your handset, on your schedule and your calendar.");
  // Both calls return the same list object rather than a fresh list each time.
  EXPECT_EQ(&GetMiscDataSource(), &GetMiscDataSource());
}

}  // namespace
