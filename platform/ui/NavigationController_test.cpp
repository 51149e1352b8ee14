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

std::shared_ptr<TestTableController> screenTitled(const std::string& title, std::vector<TestRow> rows = {}) {
  return std::make_shared<TestTableController>(title, std::vector<TestSection>{{"", std::move(rows)}});
}

TEST(NavigationController, PushAndPopTellTheScreensInOrder) {
  auto root = screenTitled("Root", {TestRow{"Open"}});
  TestWindow shown(root);
  EXPECT_EQ(root->appearances, 1);

  auto deeper = screenTitled("Deeper");
  shown.navigation->pushViewController(deeper, ui::Animated::Yes);
  EXPECT_EQ(shown.navigation->topViewController(), deeper.get());
  EXPECT_EQ(deeper->navigationController(), shown.navigation.get());
  EXPECT_TRUE(deeper->isViewLoaded());
  EXPECT_EQ(deeper->appearances, 1);
  EXPECT_EQ(shown.navigation->backButtonTitle(), "Root");

  // The same screen pushed twice, or nothing, changes nothing.
  shown.navigation->pushViewController(deeper, ui::Animated::No);
  shown.navigation->pushViewController(nullptr, ui::Animated::No);
  EXPECT_EQ(shown.navigation->viewControllers().size(), 2u);

  EXPECT_EQ(shown.navigation->popViewControllerAnimated(ui::Animated::Yes), deeper);
  EXPECT_EQ(deeper->navigationController(), nullptr);
  EXPECT_EQ(root->appearances, 2);
  EXPECT_EQ(shown.navigation->popViewControllerAnimated(ui::Animated::Yes), nullptr);
  EXPECT_EQ(shown.navigation->topViewController(), root.get());
}

TEST(NavigationController, BackFromADeeperScreenReloadsTheScreenBelow) {
  auto root = screenTitled("Root", {TestRow{"Value: old", AccessoryType::DisclosureIndicator}});
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  root->row({0, 0}).onSelected = [&] {
    auto editor = screenTitled("Editor", {TestRow{"Make it new"}});
    editor->row({0, 0}).onSelected = [&root] { root->row({0, 0}).text = "Value: new"; };
    shown.navigation->pushViewController(editor, ui::Animated::Yes);
  };
  ASSERT_TRUE(driver.tapRow("Value: old"));
  ASSERT_TRUE(driver.screenText().find("Editor") != std::string::npos);
  ASSERT_TRUE(driver.tapRow("Make it new"));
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
  ASSERT_EQ(parts.barButtons.size(), 2u);
  EXPECT_EQ(parts.barButtons[0].kind, ui::BarButton::Kind::Back);
  EXPECT_TRUE(driver.snapshot().lines[0].find("[Done]") != std::string::npos);

  ASSERT_TRUE(driver.tapBarButton("Done"));
  EXPECT_EQ(pressed, std::vector<std::string>{"Done"});

  editor->navigationItem().setLeftBarButtonItem(
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Cancel, [&] {
        pressed.push_back("Cancel");
        shown.navigation->popViewControllerAnimated(ui::Animated::Yes);
      }));
  parts = driver.interaction().screen();
  EXPECT_EQ(parts.barButtons[0].title, "Cancel");
  EXPECT_FALSE(parts.canGoBack);
  // Esc on a screen with a Cancel button presses it.
  ASSERT_TRUE(driver.goBack());
  EXPECT_EQ(pressed, (std::vector<std::string>{"Done", "Cancel"}));
  EXPECT_EQ(driver.topViewController(), root.get());
}

TEST(NavigationController, ScreenThatPopsItselfFromItsOwnButtonLivesToTheEndOfTheEvent) {
  auto root = screenTitled("Root");
  TestWindow shown(root);
  std::weak_ptr<TestTableController> watched;
  {
    auto editor = screenTitled("Editor");
    TestTableController* raw = editor.get();
    editor->navigationItem().setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>("Save", ui::BarButtonItemStyle::Done, [raw] {
          raw->navigationController()->popViewControllerAnimated(ui::Animated::Yes);
          // Still running inside the popped screen: its members must be alive.
          raw->setTitle("Saved");
        }));
    watched = editor;
    shown.navigation->pushViewController(std::move(editor), ui::Animated::Yes);
  }
  ui::HeadlessDriver driver(*shown.window);
  ASSERT_TRUE(driver.tapBarButton("Save"));
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(driver.topViewController(), root.get());
}

TEST(NavigationController, QuitOnlyFromTheFirstScreen) {
  auto root = screenTitled("Root");
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  shown.navigation->pushViewController(screenTitled("Deeper"), ui::Animated::Yes);
  EXPECT_FALSE(driver.quit());
  ASSERT_TRUE(driver.goBack());
  EXPECT_TRUE(driver.quit());
}

}  // namespace
