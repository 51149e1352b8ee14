/*
 * Checks the navigation stack, driven both directly and through a HeadlessDriver over a
 * TestWindow. The tests cover the order of the appear calls, back-button titles, bar-button
 * shortcuts and the Esc and quit keys. They also check that a screen which pops itself stays alive
 * until its event is over. Each screen is a TestTableController built by screenTitled.
 */
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include "platform/ui/HeadlessDriver.h"
#include "tests/support/ui/TestScreens.h"

namespace {

using ui::AccessoryType;
using ui::testing::TestRow;
using ui::testing::TestSection;
using ui::testing::TestTableController;
using ui::testing::TestWindow;

// Builds a table screen whose single section has no title and holds the given rows.
std::shared_ptr<TestTableController> screenTitled(const std::string& title, std::vector<TestRow> rows = {}) {
  return std::make_shared<TestTableController>(title, std::vector<TestSection>{{"", std::move(rows)}});
}

TEST(NavigationController, PushAndPopTellTheScreensInOrder) {
  auto root = screenTitled("Root", {TestRow{"Open"}});
  TestWindow shown(root);
  // appearances counts viewWillAppear calls; showing the window gives the root its first one.
  EXPECT_EQ(root->appearances, 1);

  auto deeper = screenTitled("Deeper");
  shown.navigation->pushViewController(deeper, ui::Animated::Yes);
  EXPECT_EQ(shown.navigation->topViewController(), deeper.get());
  EXPECT_EQ(deeper->navigationController(), shown.navigation.get());
  // The stack is visible when the push happens, so the new top is loaded and told exactly once
  // that it will appear.
  EXPECT_TRUE(deeper->isViewLoaded());
  EXPECT_EQ(deeper->appearances, 1);
  EXPECT_EQ(shown.navigation->backButtonTitle(), "Root");

  // The same screen pushed twice, or nothing, changes nothing.
  shown.navigation->pushViewController(deeper, ui::Animated::No);
  shown.navigation->pushViewController(nullptr, ui::Animated::No);
  // Both refused pushes leave the stack at root and deeper.
  EXPECT_EQ(shown.navigation->viewControllers().size(), 2u);

  EXPECT_EQ(shown.navigation->popViewControllerAnimated(ui::Animated::Yes), deeper);
  EXPECT_EQ(deeper->navigationController(), nullptr);
  // Popping tells the revealed root again, giving it a second appearance.
  EXPECT_EQ(root->appearances, 2);
  // Only the root is left, so the pop is refused and the root stays on top.
  EXPECT_EQ(shown.navigation->popViewControllerAnimated(ui::Animated::Yes), nullptr);
  EXPECT_EQ(shown.navigation->topViewController(), root.get());
}

TEST(NavigationController, BackFromADeeperScreenReloadsTheScreenBelow) {
  auto root = screenTitled("Root", {TestRow{"Value: old", AccessoryType::DisclosureIndicator}});
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  // The editor is made inside the root's row handler; its own row changes the root's row text,
  // which the root shows after the pop tells it to appear.
  root->row({0, 0}).onSelected = [&] {
    auto editor = screenTitled("Editor", {TestRow{"Make it new"}});
    editor->row({0, 0}).onSelected = [&root] { root->row({0, 0}).text = "Value: new"; };
    shown.navigation->pushViewController(editor, ui::Animated::Yes);
  };
  ASSERT_TRUE(driver.tapRow("Value: old"));
  ASSERT_TRUE(driver.screenText().find("Editor") != std::string::npos);
  ASSERT_TRUE(driver.tapRow("Make it new"));
  // goBack pops the editor.
  ASSERT_TRUE(driver.goBack());
  EXPECT_EQ(driver.topViewController(), root.get());
  EXPECT_TRUE(driver.snapshot().contains("Value: new"));
}

TEST(NavigationController, BarButtonsRunTheirActionsAndALeftButtonReplacesBack) {
  auto root = screenTitled("Root");
  TestWindow shown(root);
  auto editor = screenTitled("Name");
  std::vector<std::string> pressed;
  editor->navigationItem().setRightBarButtonItem(
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, [&] { pressed.push_back("Done"); }));
  shown.navigation->pushViewController(editor, ui::Animated::Yes);
  ui::HeadlessDriver driver(*shown.window);
  ui::ScreenParts parts = driver.interaction().screen();
  // With no left item, the back button comes first, followed by the right Done button.
  ASSERT_EQ(parts.barButtons.size(), 2u);
  EXPECT_EQ(parts.barButtons[0].kind, ui::BarButton::Kind::Back);
  // The first snapshot line is the navigation bar, where a right item is drawn as "[Done]".
  EXPECT_TRUE(driver.snapshot().lines[0].find("[Done]") != std::string::npos);

  ASSERT_TRUE(driver.tapBarButton("Done"));
  EXPECT_EQ(pressed, std::vector<std::string>{"Done"});

  editor->navigationItem().setLeftBarButtonItem(
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Cancel, [&] {
        pressed.push_back("Cancel");
        shown.navigation->popViewControllerAnimated(ui::Animated::Yes);
      }));
  parts = driver.interaction().screen();
  // A left item replaces the back button, so the first button is Cancel and going back is no
  // longer offered.
  EXPECT_EQ(parts.barButtons[0].title, "Cancel");
  EXPECT_FALSE(parts.canGoBack);
  // Esc on a screen with a Cancel button presses it.
  ASSERT_TRUE(driver.goBack());
  EXPECT_EQ(pressed, (std::vector<std::string>{"Done", "Cancel"}));
  EXPECT_EQ(driver.topViewController(), root.get());
}

// "Delete" acts at once, without a question, so a stray letter must not reach it: it has no
// letter of its own and is pressed only by moving to it on the bar.
TEST(NavigationController, DestructiveBarButtonHasNoLetterAndIsReachedByMovingToIt) {
  auto root = screenTitled("Root");
  TestWindow shown(root);
  auto editor = screenTitled("Night", {TestRow{"Name"}});
  int deletions = 0;
  int saves = 0;
  auto remove = std::make_shared<ui::BarButtonItem>("Delete", ui::BarButtonItemStyle::Done, [&] { ++deletions; });
  remove->setDestructive(true);
  editor->navigationItem().setRightBarButtonItem(remove);
  shown.navigation->pushViewController(editor, ui::Animated::Yes);
  ui::HeadlessDriver driver(*shown.window);

  ui::ScreenParts parts = driver.interaction().screen();
  ASSERT_EQ(parts.barButtons.size(), 2u);
  // The destructive button gets no shortcut letter.
  EXPECT_EQ(parts.barButtons[1].shortcut, 0);
  ui::Snapshot snapshot = driver.snapshot();
  EXPECT_NE(snapshot.lines[0].find("[Delete]"), std::string::npos);
  // The test reads lines[23] as the footer hints, which must not list Delete.
  EXPECT_EQ(snapshot.lines[23].find("Delete"), std::string::npos) << snapshot.lines[23];
  // The first two letters spell the start of "Delete"; none of these keys may press it.
  for (const char* letter : {"d", "D", "e", "l"}) {
    (void)driver.press(ui::KeyPress::character(letter));
  }
  EXPECT_EQ(deletions, 0);
  EXPECT_EQ(driver.topViewController(), editor.get());

  // Tab to the bar, move onto the button, press it.
  ASSERT_TRUE(driver.press(ui::KeyPress::of(ui::KeyPress::Kind::Tab)));
  ASSERT_TRUE(driver.press(ui::KeyPress::of(ui::KeyPress::Kind::Right)));
  // The footer offers Enter once the button has focus.
  EXPECT_NE(driver.snapshot().lines[23].find("Enter press"), std::string::npos);
  ASSERT_TRUE(driver.press(ui::KeyPress::of(ui::KeyPress::Kind::Enter)));
  EXPECT_EQ(deletions, 1);

  // The same button, not destructive, keeps its letter; marking one button leaves others theirs.
  remove->setDestructive(false);
  // With the mark removed, the first letter of "Delete" is free, so it gets 'd'.
  EXPECT_EQ(driver.interaction().screen().barButtons[1].shortcut, 'd');
  ASSERT_TRUE(driver.press(ui::KeyPress::character("d")));
  EXPECT_EQ(deletions, 2);
  remove->setDestructive(true);
  editor->navigationItem().setLeftBarButtonItem(
      std::make_shared<ui::BarButtonItem>("Save", ui::BarButtonItemStyle::Done, [&] { ++saves; }));
  // Save, a left item, claims 's' first; Delete, marked destructive again, stays without a letter,
  // so 's' runs only Save.
  ASSERT_TRUE(driver.press(ui::KeyPress::character("s")));
  EXPECT_EQ(saves, 1);
  EXPECT_NE(driver.snapshot().lines[23].find("s Save"), std::string::npos);
  EXPECT_EQ(deletions, 2);
}

TEST(NavigationController, ScreenThatPopsItselfFromItsOwnButtonLivesToTheEndOfTheEvent) {
  auto root = screenTitled("Root");
  TestWindow shown(root);
  std::weak_ptr<TestTableController> watched;
  {
    auto editor = screenTitled("Editor");
    // The button's action captures a raw pointer, so the item held by the screen keeps no shared
    // reference back to the screen.
    TestTableController* raw = editor.get();
    editor->navigationItem().setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>("Save", ui::BarButtonItemStyle::Done, [raw] {
          raw->navigationController()->popViewControllerAnimated(ui::Animated::Yes);
          // Still running inside the popped screen: its members must be alive.
          raw->setTitle("Saved");
        }));
    watched = editor;
    // After the block ends, the stack holds the only strong reference; watched is weak.
    shown.navigation->pushViewController(std::move(editor), ui::Animated::Yes);
  }
  ui::HeadlessDriver driver(*shown.window);
  ASSERT_TRUE(driver.tapBarButton("Save"));
  // The screen has been let go by the time tapBarButton returns, so the pool kept it through the
  // action and was drained afterwards.
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(driver.topViewController(), root.get());
}

TEST(NavigationController, QuitOnlyFromTheFirstScreen) {
  auto root = screenTitled("Root");
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  shown.navigation->pushViewController(screenTitled("Deeper"), ui::Animated::Yes);
  // quit is refused while a screen is above the root.
  EXPECT_FALSE(driver.quit());
  ASSERT_TRUE(driver.goBack());
  EXPECT_TRUE(driver.quit());
}

}  // namespace
