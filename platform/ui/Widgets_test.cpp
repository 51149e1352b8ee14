// Each widget driven the way a person uses it, through the headless driver.

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/TextField.h"
#include "tests/support/ui/TestScreens.h"

namespace {

using ui::AccessoryType;
using ui::IndexPath;
using ui::testing::TestRow;
using ui::testing::TestSection;
using ui::testing::TestTableController;
using ui::testing::TestWindow;

TEST(Widgets, SwitchFlipTellsItsTargetTheNewState) {
  auto screen = std::make_shared<TestTableController>(
      "Switches", std::vector<TestSection>{{"",
                                            {TestRow{"Airplane", AccessoryType::None, true, false},
                                             TestRow{"Opens", AccessoryType::DisclosureIndicator, true, true}}}});
  TestWindow shown(screen);
  ui::HeadlessDriver driver(*shown.window);
  // Each flip records the row's index path with its new state: on first, then off.
  ASSERT_TRUE(driver.flipSwitch("Airplane"));
  ASSERT_TRUE(driver.flipSwitch("Airplane"));
  EXPECT_EQ(screen->switchChanges, (std::vector<std::pair<IndexPath, bool>>{{{0, 0}, true}, {{0, 0}, false}}));

  // Enter flips a plain switch row, but opens a row that also leads further; Space always flips.
  ASSERT_TRUE(driver.focusRow("Airplane"));
  // Enter on Airplane adds a third flip. Enter on Opens adds only a selection, and Space on Opens
  // gives the fourth change.
  driver.press(ui::KeyPress::of(ui::KeyPress::Kind::Enter));
  ASSERT_TRUE(driver.focusRow("Opens"));
  driver.press(ui::KeyPress::of(ui::KeyPress::Kind::Enter));
  driver.press(ui::KeyPress::character(" "));
  EXPECT_EQ(screen->switchChanges.back(), (std::pair<IndexPath, bool>{{0, 1}, false}));
  EXPECT_EQ(screen->switchChanges.size(), 4u);
  EXPECT_EQ(screen->selections, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_TRUE(driver.snapshot().contains("[ ON]"));
  // A row that does not exist gives false.
  EXPECT_FALSE(driver.flipSwitch("No such row"));
}

// The handler replaces itself while it runs. The size check passes only if the running closure's
// captured string is still intact after the replacement.
TEST(Widgets, HandlerReplacedWhileItRunsFinishesSafely) {
  // Redrawing a row from inside its switch's handler gives the switch a new handler.
  auto toggle = std::make_shared<ui::Switch>();
  std::string seen;
  toggle->onValueChanged = [&seen, text = std::string(100, 'x')](ui::Switch& changed) {
    changed.onValueChanged = [](ui::Switch&) {};
    seen = text;
  };
  toggle->toggle();
  EXPECT_EQ(seen.size(), 100u);
}

TEST(Widgets, CheckmarkRowsToggleThroughSelection) {
  auto screen = std::make_shared<TestTableController>(
      "Days", std::vector<TestSection>{{"", ui::testing::numberedRows(3, "Day ")}}, ui::TableViewStyle::Plain);
  for (int r = 0; r < 3; ++r) {
    // Captures a raw pointer: the screen's own row would hold a captured shared_ptr, and the
    // screen would then keep itself alive.
    screen->row({0, r}).onSelected = [screen = screen.get(), r] {
      ui::testing::TestRow& row = screen->row({0, r});
      row.accessory = row.accessory == AccessoryType::Checkmark ? AccessoryType::None : AccessoryType::Checkmark;
      screen->tableView()->reloadData();
    };
  }
  TestWindow shown(screen);
  ui::HeadlessDriver driver(*shown.window);
  ASSERT_TRUE(driver.tapRow("Day 2"));
  ASSERT_TRUE(driver.tapRow("Day 0"));
  // Day 2 is tapped twice, so its mark goes on and off again, while Day 0 keeps its mark.
  ASSERT_TRUE(driver.tapRow("Day 2"));
  ui::Snapshot snapshot = driver.snapshot();
  EXPECT_NE(snapshot.lines[static_cast<std::size_t>(snapshot.lineContaining("Day 0"))].find("\u2713"),
            std::string::npos);
  EXPECT_EQ(snapshot.lines[static_cast<std::size_t>(snapshot.lineContaining("Day 2"))].find("\u2713"),
            std::string::npos);
}

// Puts a table and a time picker with a 5-minute step under one root view. The picker is owned by
// the root and reached through a raw pointer. Every change of the picker's value is appended to
// dates.
class PickerScreen : public TestTableController {
 public:
  PickerScreen() : TestTableController("Starts", {{"", {TestRow{"Time"}}}}) {}
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Screen::applicationFrame());
    auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 216}, ui::TableViewStyle::Grouped);
    table->setDataSource(this);
    table->setDelegate(this);
    auto made = std::make_shared<ui::DatePicker>(ui::Rect{0, 200, 320, 216});
    made->setDatePickerMode(ui::DatePickerMode::Time);
    made->setMinuteInterval(5);
    made->onValueChanged = [this](ui::DatePicker& moved) { dates.push_back(moved.date()); };
    picker = made.get();
    root->addSubview(table);
    root->addSubview(made);
    setView(root);
  }
  ui::DatePicker* picker = nullptr;
  std::vector<double> dates;
};

TEST(Widgets, PickerMovesInStepsOfItsMinuteInterval) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  auto screen = std::make_shared<PickerScreen>();
  TestWindow shown(screen);
  double start = platform::makeLocalTime(2024, 6, 18, 23, 52, 31);
  screen->picker->setDate(start);
  ui::HeadlessDriver driver(*shown.window);
  // With a step of 5, the start time of 23:52:31 shows as 11 : 50 PM.
  ASSERT_TRUE(driver.snapshot().contains("11 : 50    PM"));

  // Each step reports one change, so the moves 1, 2 and -3 give 1+2+3 = 6 dates. Going +2 from 55
  // passes 00 and lands on 05. Going -3 from 05 passes 00 and 55 and lands on 50. Seconds become
  // 0.
  ASSERT_TRUE(driver.movePicker(ui::DatePicker::Field::Minute, 1));
  ASSERT_TRUE(driver.movePicker(ui::DatePicker::Field::Minute, 2));
  ASSERT_TRUE(driver.movePicker(ui::DatePicker::Field::Minute, -3));
  std::vector<double> expected = {platform::makeLocalTime(2024, 6, 18, 23, 55, 0),
                                  platform::makeLocalTime(2024, 6, 18, 23, 5, 0),
                                  platform::makeLocalTime(2024, 6, 18, 23, 50, 0)};
  ASSERT_EQ(screen->dates.size(), 6u);
  EXPECT_EQ(screen->dates[0], expected[0]);
  // The minute wheel wraps past the hour without moving the hour or the day.
  EXPECT_EQ(screen->dates[2], expected[1]);
  EXPECT_EQ(screen->dates[5], expected[2]);
  EXPECT_TRUE(driver.snapshot().contains("[50]"));
  // A time-only picker has no day wheel to move.
  EXPECT_FALSE(driver.movePicker(ui::DatePicker::Field::Day, 1));
}

// Records the field's text at each return. An empty text also brings up an alert with a single OK
// button.
struct ReturnRecorder : ui::TextFieldDelegate {
  bool textFieldShouldReturn(ui::TextField& field) override {
    returned.push_back(field.text());
    if (field.text().empty()) {
      auto alert = std::make_shared<ui::AlertView>("Save Alert", "Cannot Save an empty name", nullptr, "OK");
      alert->show();
    }
    return true;
  }
  std::vector<std::string> returned;
};

class NameScreen : public TestTableController {
 public:
  // One row whose cell holds a text field that takes the focus as the cell is made. The screen
  // keeps the field so the test can ask about its focus afterwards.
  NameScreen() : TestTableController("Name", {{"", {TestRow{""}}}}) {}
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, IndexPath place) override {
    auto cell = std::make_shared<ui::TableViewCell>("textCell");
    auto made = std::make_shared<ui::TextField>(ui::Rect{20, 10, 280, 25});
    made->setPlaceholder(" Enter Schedule Name Here");
    made->setDelegate(&recorder);
    cell->addSubview(made);
    (void)made->becomeFirstResponder();
    field = made;
    return cell;
  }
  ReturnRecorder recorder;
  std::shared_ptr<ui::TextField> field;
};

TEST(Widgets, TextFieldReturnKeyReachesItsDelegate) {
  auto screen = std::make_shared<NameScreen>();
  TestWindow shown(screen);
  ui::HeadlessDriver driver(*shown.window);
  EXPECT_TRUE(driver.snapshot().contains("Enter Schedule Name Here"));
  // The first return comes with an empty field, so "" is recorded and the alert appears.
  ASSERT_TRUE(driver.pressReturn());
  ASSERT_NE(driver.visibleAlert(), nullptr);
  ASSERT_TRUE(driver.answerAlert("OK"));

  // Letters that are keys elsewhere ("q", "j") are typed while a field has the focus.
  ASSERT_TRUE(driver.type("Quiet jq\x1b[2J"));
  driver.press(ui::KeyPress::of(ui::KeyPress::Kind::Backspace));
  EXPECT_FALSE(driver.isQuitRequested());
  ASSERT_TRUE(driver.pressReturn());
  EXPECT_EQ(screen->recorder.returned, (std::vector<std::string>{"", "Quiet jq[2"}));
  EXPECT_TRUE(screen->field->isFirstResponder());
  EXPECT_TRUE(driver.snapshot().contains("[Quiet jq[2"));
}

struct AlertRecorder : ui::AlertViewDelegate {
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override {
    answers.emplace_back(index, alert.buttonTitleAtIndex(index));
  }
  std::vector<std::pair<int, std::string>> answers;
};

// The cancel button answers 0 and the other buttons count on from 1. Without a cancel title, the
// first other button is 0.
TEST(Widgets, AlertReportsTheCancelButtonAsZeroAndOthersAfterIt) {
  auto screen = std::make_shared<TestTableController>("Root", std::vector<TestSection>{{"", {TestRow{"Row"}}}});
  TestWindow shown(screen);
  ui::HeadlessDriver driver(*shown.window);
  AlertRecorder recorder;
  struct Case {
    std::string cancel;
    std::vector<std::string> others;
    std::string pressed;
    int expected;
  } cases[] = {{"Ok", {"Cancel"}, "Ok", 0},
               {"Ok", {"Cancel"}, "Cancel", 1},
               {"Cancel", {"One", "Two"}, "Two", 2},
               {"", {"Only"}, "Only", 0}};
  for (const Case& c : cases) {
    recorder.answers.clear();
    auto alert = std::make_shared<ui::AlertView>("", "Are you sure?", &recorder, c.cancel, c.others);
    alert->show();
    ASSERT_TRUE(driver.snapshot().contains("Are you sure?"));
    ASSERT_TRUE(driver.answerAlert(c.pressed)) << c.pressed;
    ASSERT_EQ(recorder.answers.size(), 1u) << c.pressed;
    EXPECT_EQ(recorder.answers[0], (std::pair<int, std::string>{c.expected, c.pressed}));
    EXPECT_EQ(driver.visibleAlert(), nullptr);
  }
  // While an alert is up, keys go to it and nothing behind it moves.
  auto alert = std::make_shared<ui::AlertView>("Title", "Message", &recorder, "OK");
  alert->show();
  // The tap fails and no selection is made, because the alert takes the keys. Escape then
  // dismisses it.
  EXPECT_FALSE(driver.tapRow("Row"));
  EXPECT_TRUE(screen->selections.empty());
  driver.press(ui::KeyPress::of(ui::KeyPress::Kind::Escape));
  EXPECT_EQ(driver.visibleAlert(), nullptr);
}

TEST(Widgets, AlertShownFromAnAnswerAppearsOnTop) {
  auto screen = std::make_shared<TestTableController>("Root", std::vector<TestSection>{{"", {}}});
  TestWindow shown(screen);
  ui::HeadlessDriver driver(*shown.window);
  auto first = std::make_shared<ui::AlertView>("First", "", nullptr, "Ok", std::vector<std::string>{"Cancel"});
  // The second alert is shown from inside the first one's answer handler, and it must be the one
  // visible once the first has closed.
  first->onClickedButton = [](ui::AlertView&, int) {
    std::make_shared<ui::AlertView>("Second", "", nullptr, "OK")->show();
  };
  first->show();
  // Answers by button index rather than by title.
  ASSERT_TRUE(driver.answerAlert(0));
  ASSERT_NE(driver.visibleAlert(), nullptr);
  EXPECT_EQ(driver.visibleAlert()->title(), "Second");
}

}  // namespace
