// The demo program driven by keys in a real 80 by 24 terminal.

#include <gtest/gtest.h>

#include "tests/support/ui/TmuxSession.h"

namespace {

using namespace std::chrono_literals;

// Every wait is bounded, so a program that stops answering fails the test instead of hanging it.
constexpr auto Watchdog = 10s;

class DemoInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = ui::TmuxSession::start({UI_DEMO_PATH}, 80, 24, {"LANG=C.UTF-8", "HUSHWELL_ROOT=/nonexistent"});
    ASSERT_NE(session_, nullptr) << "tmux could not start the demo";
    ASSERT_TRUE(session_->waitFor("UI Demo", Watchdog)) << session_->capture();
  }

  // Sends keys, then waits for text to appear on the line that holds the focus mark.
  void pressUntilFocused(const std::vector<std::string>& keys, const std::string& text) {
    ASSERT_TRUE(session_->sendKeys(keys));
    ASSERT_TRUE(session_->waitFor("\u25B6 " + text, Watchdog)) << session_->capture();
  }

  bool shows(const std::string& text, bool isAbsent = false) { return session_->waitFor(text, Watchdog, isAbsent); }

  std::unique_ptr<ui::TmuxSession> session_;
};

TEST_F(DemoInTerminal, NavigateFlipPickTypeAnswerAndQuit) {
  // Flip a switch: its row and the status row change.
  pressUntilFocused({"Down"}, "Airplane Mode");
  ASSERT_TRUE(session_->sendKeys({"Space"}));
  ASSERT_TRUE(shows("Last: Airplane Mode on")) << session_->capture();
  EXPECT_NE(session_->capture().find("[ ON]"), std::string::npos);

  // Open the time picker, move its minute wheel one step of five minutes, come back.
  pressUntilFocused({"Down", "Down", "Down"}, "Alarm Time");
  ASSERT_TRUE(session_->sendKeys({"Enter"}));
  ASSERT_TRUE(shows("Wake at     07:30 AM")) << session_->capture();
  ASSERT_TRUE(session_->sendKeys({"Tab", "Tab", "Right", "Up"}));
  ASSERT_TRUE(shows("Wake at     07:35 AM")) << session_->capture();
  EXPECT_NE(session_->capture().find("[35]"), std::string::npos);
  ASSERT_TRUE(session_->sendKeys({"Escape"}));
  ASSERT_TRUE(shows("Alarm Time     07:35 AM")) << session_->capture();

  // Type a name; "q" is typed, not taken as quit. The return key stores it, Esc cancels back.
  pressUntilFocused({"Down", "Down"}, "Name");
  ASSERT_TRUE(session_->sendKeys({"Enter"}));
  ASSERT_TRUE(shows("Enter a name here")) << session_->capture();
  ASSERT_TRUE(session_->sendText("Quiet"));
  ASSERT_TRUE(session_->sendKeys({"Enter", "Escape"}));
  ASSERT_TRUE(shows("Name     Quiet")) << session_->capture();

  // Answer an alert with its second button, which reports index 1.
  pressUntilFocused({"Down", "Down", "Down"}, "Show Alert");
  ASSERT_TRUE(session_->sendKeys({"Enter"}));
  ASSERT_TRUE(shows("< Ok >")) << session_->capture();
  ASSERT_TRUE(session_->sendKeys({"Right", "Enter"}));
  ASSERT_TRUE(shows("< Ok >", true)) << session_->capture();
  ASSERT_TRUE(session_->sendKeys({"Home"}));
  ASSERT_TRUE(shows("Last: Alert answered 1 (Cancel)")) << session_->capture();

  ASSERT_TRUE(session_->sendKeys({"q"}));
  EXPECT_EQ(session_->waitForExit(Watchdog), 0) << session_->capture();
}

TEST_F(DemoInTerminal, LongListScrollsToKeepTheFocusInSight) {
  pressUntilFocused({"Down", "Down", "Down", "Down", "Down", "Down", "Down"}, "Long List");
  ASSERT_TRUE(session_->sendKeys({"Enter"}));
  ASSERT_TRUE(shows("Item 1")) << session_->capture();
  ASSERT_TRUE(session_->sendKeys({"End"}));
  ASSERT_TRUE(shows("\u25B6 Item 100")) << session_->capture();
  EXPECT_EQ(session_->capture().find("Item 1\n"), std::string::npos);
  // Escape, then quit from the first screen.
  ASSERT_TRUE(session_->sendKeys({"Escape"}));
  ASSERT_TRUE(shows("\u25B6 Long List")) << session_->capture();
  ASSERT_TRUE(session_->sendKeys({"q"}));
  EXPECT_EQ(session_->waitForExit(Watchdog), 0) << session_->capture();
}

TEST_F(DemoInTerminal, EndsCleanlyOnTermination) {
  ASSERT_TRUE(session_->sendKeys({"C-c"}));
  EXPECT_EQ(session_->waitForExit(Watchdog), 0) << session_->capture();
}

}  // namespace
