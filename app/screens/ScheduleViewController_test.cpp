// Creating, editing and deleting schedules by keys, on the records and files they change.

#include "app/screens/ScheduleViewController.h"

#include <gtest/gtest.h>

#include "app/model/Schedule.h"
#include "app/screens/MainTableController.h"
#include "app/screens/RepeatListController.h"
#include "app/screens/ScheduleTimeViewController.h"
#include "app/screens/TextFieldController.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/ScreenParts.h"
#include "platform/ui/Window.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/support/app/ScreensTestHandset.h"

namespace {

using platform::PlistValue;
using ui::KeyPress;

// Builds a plist array of day numbers in the given order, for comparing with stored repeat lists.
PlistValue days(std::initializer_list<int> numbers) {
  PlistValue list = PlistValue::array();
  for (int number : numbers) {
    list.append(number);
  }
  return list;
}

// Three schedules, a second profile to choose, and automatic mode on so that the schedule rows show.
void meetingProfileAndAutomaticMode(ScreensTestHandset& handset) {
  // Schedule 3 is a copy of schedule 1 renamed Lunch, so a schedule created in these tests is
  // numbered 4.
  PlistValue schedules = handset.read(ScheduleFilePath);
  PlistValue third = *schedules.find("1");
  third.set(NameKey, "Lunch");
  schedules.set("3", third);
  handset.write(ScheduleFilePath, schedules);
  PlistValue profiles = handset.read(ProfilesFilePath);
  // Profile 2 copies profile 1 when there is one, or else starts empty, and is named Meeting.
  PlistValue meeting = profiles.find("1") != nullptr ? *profiles.find("1") : PlistValue::dictionary();
  meeting.set(NameKey, "Meeting");
  profiles.set("2", meeting);
  handset.write(ProfilesFilePath, profiles);
  handset.setKey(SettingsFilePath, AutomaticEnabledKey, true);
}

class ScheduleEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(handset.isReady()); }
  // Clears the fake clock so a time set in one test does not reach the next.
  void TearDown() override { platform::setFakeNow(std::nullopt); }

  ui::HeadlessDriver& driver() { return handset.driver(); }
  // Returns the schedule file's raw text, or an empty string when it cannot be read, for checking
  // that nothing was written.
  std::string bytes() { return platform::readFile(handset.file(ScheduleFilePath)).value_or(""); }
  PlistValue stored(const std::string& id) {
    PlistValue file = handset.read(ScheduleFilePath);
    const PlistValue* entry = file.find(id);
    // A missing entry becomes the string "absent", so a comparison with it fails instead of
    // reading a missing entry.
    return entry != nullptr ? *entry : PlistValue("absent");
  }
  template <typename Screen>
  Screen* top() {
    // Returns null when the top screen is of another type.
    return dynamic_cast<Screen*>(driver().topViewController());
  }
  // Answers the alert shown, after checking its texts.
  void expectAlert(const std::string& title, const std::string& message) {
    ui::AlertView* alert = driver().visibleAlert();
    ASSERT_NE(alert, nullptr) << driver().screenText();
    EXPECT_EQ(alert->title(), title);
    EXPECT_EQ(alert->message(), message);
    EXPECT_TRUE(driver().answerAlert("OK"));
  }

  // The handset is built with the three-schedule, two-profile setup above.
  ScreensTestHandset handset{meetingProfileAndAutomaticMode};
};

TEST_F(ScheduleEditorTest, NewScheduleIsRefusedWithoutNameThenBuiltByKeysAndSavedOnce) {
  platform::LocalTime today = platform::localTime(platform::now());
  // Fixing now at 14:05:30 today makes the new schedule's start 14 * 3600 + 5 * 60 + 30 = 50730
  // seconds.
  platform::setFakeNow(platform::makeLocalTime(today.year, today.month, today.day, 14, 5, 30));
  std::string before = bytes();
  handset.watch(ScheduleFilePath);

  ASSERT_TRUE(driver().tapRow("Create New Schedule"));
  auto* editor = top<ScheduleViewController>();
  ASSERT_NE(editor, nullptr);
  std::shared_ptr<Schedule> schedule = editor->schedule;
  // Ids 1 to 3 are taken, so the new schedule is 4. It starts disabled, repeats every day, uses
  // profile 1 and ends when it starts.
  EXPECT_EQ(schedule->ScheduleId(), "4");
  EXPECT_TRUE(schedule->IsNotCommited());
  EXPECT_EQ(schedule->StartTime(), 14 * 3600 + 5 * 60 + 30);
  EXPECT_EQ(schedule->EndTime(), schedule->StartTime());
  EXPECT_EQ(schedule->GetRepeatArray(), days({1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(schedule->GetIntegerValue(ProfileKey), 1);
  EXPECT_FALSE(schedule->Enabled());
  EXPECT_EQ(editor->title(), "New Schedule");

  ASSERT_TRUE(driver().tapBarButton("Done"));
  expectAlert("Save Alert", "Cannot save schedule with empty name");
  EXPECT_EQ(top<ScheduleViewController>(), editor) << "the editor stays open";

  // The name, typed into the name editor; "Done" stores it and closes the editor.
  ASSERT_TRUE(driver().tapRow("Name"));
  ASSERT_NE(top<TextFieldController>(), nullptr);
  EXPECT_NE(driver().screenText().find("Enter Schedule Name Here"), std::string::npos) << driver().screenText();
  ASSERT_TRUE(driver().type("Nights"));
  ASSERT_TRUE(driver().tapBarButton("Done"));
  ASSERT_EQ(top<ScheduleViewController>(), editor);
  EXPECT_EQ(schedule->Name(), "Nights");
  EXPECT_EQ(editor->title(), "Nights");

  // 11:55 PM in the time picker, which starts at the stored time.
  ASSERT_TRUE(driver().tapRow("Starts"));
  ASSERT_NE(top<ScheduleTimeViewController>(), nullptr);
  ui::DatePicker* picker = driver().picker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->datePickerMode(), ui::DatePickerMode::Time);
  EXPECT_EQ(picker->minuteInterval(), 5);
  // 14:05:30 shows as 02, 05, PM. Nine hours forward gives 11 PM and two five-minute steps back
  // gives 55, so the start becomes 85800 seconds.
  EXPECT_EQ(picker->fieldTexts(), (std::vector<std::string>{"02", "05", "PM"}));
  ASSERT_TRUE(driver().movePicker(ui::DatePicker::Field::Hour, 9));
  ASSERT_TRUE(driver().movePicker(ui::DatePicker::Field::Minute, -2));
  EXPECT_EQ(schedule->StartTime(), 23 * 3600 + 55 * 60);
  EXPECT_NE(driver().screenText().find("11:55 PM"), std::string::npos) << driver().screenText();
  ASSERT_TRUE(driver().goBack());

  // Every day is ticked; untick them all, then tick Saturday, Monday and Sunday.
  ASSERT_TRUE(driver().tapRow("Repeats"));
  ASSERT_NE(top<RepeatListController>(), nullptr);
  for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}) {
    ASSERT_TRUE(driver().tapRow(day));
  }
  // Seven taps on ticked rows empty the list.
  EXPECT_TRUE(top<RepeatListController>()->userSelectedDays.empty());
  for (const char* day : {"Saturday", "Monday", "Sunday"}) {
    // Although the days are tapped out of order, addDay stores them ascending, so 7, 2, 1 gives
    // {1, 2, 7}.
    ASSERT_TRUE(driver().tapRow(day));
  }
  ASSERT_TRUE(driver().tapBarButton("Done"));
  EXPECT_EQ(schedule->GetRepeatArray(), days({1, 2, 7}));

  ASSERT_TRUE(driver().tapRow("Profile :"));
  ASSERT_TRUE(driver().tapRow("Meeting"));
  // Meeting is the second row and takes the tick from the first.
  EXPECT_EQ(driver().table()->cellForRowAtIndexPath({0, 1})->accessoryType(), ui::AccessoryType::Checkmark);
  EXPECT_EQ(driver().table()->cellForRowAtIndexPath({0, 0})->accessoryType(), ui::AccessoryType::None);
  ASSERT_TRUE(driver().goBack());
  EXPECT_NE(driver().screenText().find("Profile :     Meeting"), std::string::npos) << driver().screenText();

  // Until the editor's Done, every edit lives only on the uncommitted schedule.
  EXPECT_EQ(bytes(), before) << "nothing is written before saving";
  EXPECT_TRUE(handset.posts().empty());

  ASSERT_TRUE(driver().tapBarButton("Done"));
  EXPECT_EQ(driver().topViewController(), static_cast<ui::ViewController*>(&handset.mainScreen()));
  PlistValue expected = PlistValue::dictionary();
  expected.set(EnabledKey, false);
  expected.set(StartTimeKey, 23 * 3600 + 55 * 60);
  // The end time was never edited, so it keeps the 50730 seconds it started with.
  expected.set(EndTimeKey, 14 * 3600 + 5 * 60 + 30);
  expected.set(NameKey, "Nights");
  expected.set(ProfileKey, 2);
  expected.set(RepeatInfoKey, days({1, 2, 7}));
  EXPECT_EQ(stored("4"), expected);
  std::vector<ScreenPost> posts = handset.posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].name, ScheduleChangedNotification);
  // The file as read when the notice went out already holds the new name, so the write came first.
  EXPECT_NE(posts[0].watchedFile.find("Nights"), std::string::npos) << "written before it was posted";
  EXPECT_TRUE(driver().focusRow("Nights")) << "the main screen lists it";
}

TEST_F(ScheduleEditorTest, RenameIsWrittenSilentlyAndSwitchingOffIsAnnounced) {
  handset.watch(ScheduleFilePath);
  ASSERT_TRUE(driver().tapRow("Weeknights"));
  ASSERT_NE(top<ScheduleViewController>(), nullptr);

  // The return key stores the name and keeps the editor open.
  ASSERT_TRUE(driver().tapRow("Name"));
  // Clearing the line first replaces the old name instead of adding to it.
  ASSERT_TRUE(driver().press(KeyPress::of(KeyPress::Kind::ClearLine)));
  ASSERT_TRUE(driver().type("School nights"));
  ASSERT_TRUE(driver().pressReturn());
  EXPECT_NE(top<TextFieldController>(), nullptr);
  EXPECT_EQ(stored("1").stringFor(NameKey), "School nights");
  // A rename writes the file but posts nothing.
  EXPECT_TRUE(handset.posts().empty());
  // An empty name is refused and the stored one stays.
  ASSERT_TRUE(driver().press(KeyPress::of(KeyPress::Kind::ClearLine)));
  ASSERT_TRUE(driver().pressReturn());
  expectAlert("Save Alert", "Cannot Save an empty name");
  EXPECT_EQ(stored("1").stringFor(NameKey), "School nights");
  // "Cancel" closes the editor and stores nothing.
  ASSERT_TRUE(driver().type("Other"));
  ASSERT_TRUE(driver().goBack());
  ASSERT_NE(top<ScheduleViewController>(), nullptr);
  EXPECT_EQ(stored("1").stringFor(NameKey), "School nights");

  ASSERT_TRUE(driver().flipSwitch("Enable"));
  // Only the switch posts a change notice, exactly once, and the file already holds the new value
  // when it does.
  EXPECT_EQ(stored("1").booleanFor(EnabledKey), false);
  std::vector<ScreenPost> posts = handset.posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].name, ScheduleChangedNotification);
  EXPECT_EQ(posts[0].watchedFile, bytes()) << "written before it was posted";
  EXPECT_EQ(handset.busNames(), std::vector<std::string>{ScheduleChangedNotification});
}

TEST_F(ScheduleEditorTest, DeleteActsAtOnceOnlyWhenReachedAndRenumbersTheRest) {
  handset.watch(ScheduleFilePath);

  ASSERT_TRUE(driver().tapRow("Weekend nights"));
  ASSERT_NE(top<ScheduleViewController>(), nullptr);
  ui::ScreenParts parts = driver().interaction().screen();
  // The second bar button is Delete, and a shortcut of 0 means no key reaches it.
  ASSERT_EQ(parts.barButtons.size(), 2u);
  EXPECT_EQ(parts.barButtons[1].title, "Delete");
  EXPECT_EQ(parts.barButtons[1].shortcut, 0) << "a stray letter never deletes";
  // The press finds no target, and schedule 2 is still stored.
  EXPECT_FALSE(driver().press(KeyPress::character("d")));
  EXPECT_EQ(stored("2").stringFor(NameKey), "Weekend nights");

  ASSERT_TRUE(driver().tapBarButton("Delete"));
  EXPECT_EQ(driver().visibleAlert(), nullptr) << "no question is asked";
  EXPECT_EQ(driver().topViewController(), static_cast<ui::ViewController*>(&handset.mainScreen()));
  PlistValue file = handset.read(ScheduleFilePath);
  // Schedule 2 is gone and Lunch moves from 3 to 2, so the ids stay 1 and 2 with no gap.
  EXPECT_EQ(file.entries().size(), 2u);
  EXPECT_FALSE(file.contains("3"));
  EXPECT_EQ(stored("1").stringFor(NameKey), "Weeknights");
  EXPECT_EQ(stored("2").stringFor(NameKey), "Lunch");
  EXPECT_EQ(handset.postedNames(), std::vector<std::string>{ScheduleChangedNotification});
  std::string screen = driver().screenText();
  // The main screen drops the deleted name and still lists Lunch.
  EXPECT_EQ(screen.find("Weekend nights"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Lunch"), std::string::npos) << screen;
}

}  // namespace
