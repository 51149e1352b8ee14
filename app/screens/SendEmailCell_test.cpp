// The rows of the "More" screen that open addresses and switch the status icon, driven as a
// person does on a simulated handset.

#include "app/screens/SendEmailCell.h"

#include <gtest/gtest.h>

#include "app/screens/DeploymentSettings.h"
#include "platform/FileSystem.h"
#include "platform/Hardware.h"
#include "platform/PlistCodec.h"
#include "platform/ui/HeadlessDriver.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/fixtures/RunProcess.h"
#include "tests/support/app/ScreensTestHandset.h"

namespace {

using platform::PlistValue;

// The simulated handset records each command it runs in this file, and the tests compare its
// contents.
constexpr const char* CommandsLog = "/private/var/log/handset/commands.log";

// The line the simulator's opener writes: its path and each argument quoted by bash's %q.
std::string openerLine(const std::string& url) {
  // printf %q quotes the URL the way the opener's log line does; "quote" fills $0, so the URL is
  // $1.
  auto quoted = fixtures::runProcess({"bash", "-c", "printf '%q' \"$1\"", "quote", url});
  return "/usr/bin/xdg-open " + quoted.output + "\n";
}

TEST(SendEmailCell, OpeningAnAddressRunsTheOpenerWithItAsOneArgument) {
  ScreensTestHandset handset([](ScreensTestHandset& phone) {
    // The identifier contains a space and an ampersand, so the test checks that both are
    // percent-encoded in the mail body.
    phone.setKey(platform::HardwareStateFilePath, "UniqueIdentifier", "ab12-cd34 &x");
    PlistValue deployment;
    deployment.set(SupportMailAddressKey, "help@example.org");
    deployment.set(ShortMessagePageKey, "https://social.example.org/hushwell?lang=en&x=1");
    deployment.set(QuestionsPageKey, "https://example.org/faq page");
    phone.write(DeploymentSettingsFilePath, deployment);
  });
  ASSERT_TRUE(handset.isReady());
  ui::HeadlessDriver& driver = handset.driver();
  ASSERT_TRUE(driver.tapRow("More"));

  ASSERT_TRUE(driver.tapRow("Follow our tweets!"));
  ASSERT_TRUE(driver.tapRow("Contact Us"));
  // A page the deployment names wrongly opens nothing.
  ASSERT_TRUE(driver.tapRow("FAQ"));
  // Only two lines are logged, tweets then mail, in the order of the taps; the identifier appears
  // encoded as "ab12-cd34%20%26x".
  EXPECT_EQ(platform::readFile(handset.file(CommandsLog)).value_or(""),
            openerLine("https://social.example.org/hushwell?lang=en&x=1") +
                openerLine("mailto:help@example.org?subject=Feedback&body=UID%3Dab12-cd34%20%26x"));
  // Opening addresses posts no notification.
  EXPECT_TRUE(handset.postedNames().empty());
}

TEST(SendEmailCell, StatusIconRowToggledTwiceReturnsToWhereItStarted) {
  // Starting from each state checks both directions of the toggle, and each run goes there and
  // back.
  for (bool isDisabledAtStart : {false, true}) {
    SCOPED_TRACE(isDisabledAtStart);
    ScreensTestHandset handset([isDisabledAtStart](ScreensTestHandset& phone) {
      phone.setKey(SettingsFilePath, DisableStatusIconKey, isDisabledAtStart);
    });
    ASSERT_TRUE(handset.isReady());
    ui::HeadlessDriver& driver = handset.driver();
    ASSERT_TRUE(driver.tapRow("More"));
    const std::string first = isDisabledAtStart ? "Enable Status Icon" : "Remove Status Icon";
    const std::string second = isDisabledAtStart ? "Remove Status Icon" : "Enable Status Icon";
    // Watching the settings file lets each post carry the file's contents as they stood when it
    // was posted.
    handset.watch(SettingsFilePath);

    ASSERT_TRUE(driver.tapRow(first));
    // After the first tap, the row shows the opposite label without leaving the screen.
    EXPECT_NE(driver.screenText().find(second), std::string::npos) << driver.screenText();
    EXPECT_EQ(handset.read(SettingsFilePath).booleanFor(DisableStatusIconKey), !isDisabledAtStart);
    ASSERT_TRUE(driver.tapRow(second));
    EXPECT_NE(driver.screenText().find(first), std::string::npos) << driver.screenText();
    EXPECT_EQ(handset.read(SettingsFilePath).booleanFor(DisableStatusIconKey), isDisabledAtStart);

    std::vector<ScreenPost> posts = handset.posts();
    // Exactly one notification per tap.
    ASSERT_EQ(posts.size(), 2u);
    const char* disable = DisableStatusIconNotification;
    const char* enable = EnableStatusIconNotification;
    EXPECT_EQ(posts[0].name, isDisabledAtStart ? enable : disable);
    EXPECT_EQ(posts[1].name, isDisabledAtStart ? disable : enable);
    // The daemon reads the setting when it hears the notification: it is written by then.
    std::optional<PlistValue> written = platform::parsePlist(posts[0].watchedFile);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->booleanFor(DisableStatusIconKey), !isDisabledAtStart);
    // The same two names reached the bus, in the same order.
    EXPECT_EQ(handset.busNames(), (std::vector<std::string>{posts[0].name, posts[1].name}));
  }
}

}  // namespace
