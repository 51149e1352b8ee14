/*
 * Drives NotificationCallback directly against a test handset whose files and posts are recorded.
 * The clock is set to 9:30, profile 2 is added to the profiles file, and schedule 3 runs 9:00 to
 * 10:00 with profile 2. SetUp enables the app with automatic mode off, and tests that need the
 * schedule turn automatic mode on. One test instead runs a real bus, posting from a second
 * connection and reading the logged names back to check both registration order and delivery
 * order.
 */
#include "daemon/main/notifications.h"

#include <gtest/gtest.h>

#include "daemon/engine/customSchedules.h"
#include "daemon/engine/scheduler.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/runtime/logger.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "shared/Paths.h"
#include "tests/fixtures/ConfigFixture.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/daemon/EngineTestClock.h"
#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

using platform::PlistValue;

class NotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.set(at(9, 30));
    (void)scheduler::Instance();
    // The profiles file must already exist on the test handset; the read result is dereferenced
    // unchecked.
    PlistValue profiles = *platform::readPlistDictionary(platform::handsetPath(ProfilesFilePath));
    profiles.set("2", fixtures::profileEntry("Meeting", {{"CallEnabled", true}, {"VibrateEnabled", true}}));
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ProfilesFilePath), profiles));
    PlistValue schedules = PlistValue::dictionary();
    // Times are seconds after midnight, so this schedule spans 9:00 to 10:00 and is current at
    // 9:30.
    schedules.set("3",
                  fixtures::scheduleEntry({.startTime = 9 * 3600, .endTime = 10 * 3600, .profile = 2, .days = {2}}));
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ScheduleFilePath), schedules));
    settings.set("AppEnabled", true);
    settings.set("AutomaticEnabled", false);
    writeSettings();
    // Loads the files just written, so the first delivery sees them without its own refresh.
    configManager::RefreshAll();
    // Holds the hardware file that the ringer test writes.
    platform::makeDirectories(platform::handsetPath("/private/var/run/handset"));
  }
  // Schedule-change deliveries rebuild the process-wide custom list, so it is emptied between
  // tests.
  void TearDown() override { scheduleInfo::CustomScheduleInstance().Clear(); }

  void writeSettings() {
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings));
  }
  static double at(int hour, int minute = 0) { return EngineTestClock::at(2026, 12, 14, hour, minute); }
  PlistValue state() { return handset.read(DaemonSettingsFilePath); }
  // Clears earlier recordings so each expectation sees only this delivery's posts and preference
  // notices.
  void deliver(const std::string& name) {
    handset.posted.clear();
    handset.notices.clear();
    NotificationCallback(name);
  }

  ProfileTestHandset handset;
  EngineTestClock clock;
  PlistValue settings = PlistValue::dictionary();
};

// The names of the protocol as they travel on the bus, in the order the daemon registers them.
const std::vector<std::string> ProtocolNames{
    "com.brindlewerk.runhushwelld",          "com.apple.springboard.ringerstate",
    "com.brindlewerk.ByPassSilentSwitchOff", "com.brindlewerk.ByPassSilentSwitchOn",
    "com.brindlewerk.ManualProfileChanged",  "com.brindlewerk.ManualSwitchedOn",
    "com.brindlewerk.manualModeRequestOn",   "com.brindlewerk.manualModeRequestOff",
    "com.brindlewerk.ManualSwitchedOff",     "com.brindlewerk.schedulechanged",
    "com.brindlewerk.profilechanged"};

// What the dispatch logged as received, in order.
std::vector<std::string> receivedNames() {
  // Reads the Info log file, named after the letter the logger was started with. For each entry
  // starting with "callback ", it keeps the text from offset 9 up to the first character that is
  // neither a letter nor a dot. An entry "callback a.b" followed by a time therefore yields "a.b".
  std::vector<std::string> received;
  auto lines = platform::readPlist(platform::handsetPath(std::string(DataDirectoryPath) + "/InfoD.plist"));
  // A missing log file yields no names.
  for (const auto& line : lines ? lines->items() : std::vector<PlistValue>{}) {
    std::string text = line.asString().value_or("");
    if (text.starts_with("callback ")) {
      // The entry ends with the time it was logged; the names are letters and dots.
      std::size_t end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.", 9);
      received.push_back(text.substr(9, end == std::string::npos ? std::string::npos : end - 9));
    }
  }
  return received;
}

// Each name is registered in this order, and each, posted by another process on a real bus in
// that order, reaches the dispatch in that order; a name outside the protocol reaches nothing.
TEST_F(NotificationTest, ObservesEveryNameInOrder) {
  EXPECT_EQ(ObservedNotificationNames(), ProtocolNames);

  // Uses a real bus, and the test stops at once if it is not running.
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  // Info must be enabled for the dispatch's "callback" entries to be written; the mask is restored
  // after the loop.
  logger::setLevelMask(logger::Info | logger::Warning | logger::Error);
  // The letter D makes the log file InfoD.plist, the one receivedNames reads.
  logger::initLogger("D");
  platform::RunLoop loop;
  platform::HandsetBus daemonBus(loop);
  platform::SystemNotificationCenter daemonCenter(daemonBus);
  auto subscriptions = RegisterNotification(daemonCenter);
  platform::HandsetBus posterBus(loop);
  platform::SystemNotificationCenter poster(posterBus);
  // Posted first and not observed, so it never reaches the log. Its appearance would break the
  // final equality.
  poster.post("com.brindlewerk.notAName");
  for (const std::string& name : ProtocolNames) {
    poster.post(name);
  }
  // Polls the log every 0.05 seconds and stops the loop once as many names as the protocol holds
  // have been logged.
  auto watch = loop.addRepeatingTimer(platform::now(), 0.05, [&] {
    if (receivedNames().size() >= ProtocolNames.size()) {
      loop.stop();
    }
  });
  // Ends the loop after 20 seconds if the names never all arrive, letting the final expectation
  // report what did.
  auto watchdog = loop.addOneShotTimer(platform::now() + 20, [&] { loop.stop(); });
  (void)loop.run();
  logger::setLevelMask(logger::LogLevel);
  EXPECT_EQ(receivedNames(), ProtocolNames);
}

// The all-capitals name still matches. At 9:30, with automatic mode on, schedule 3 becomes current
// with profile 2, announced by two posts.
TEST_F(NotificationTest, ScheduleChangeInCapitalsReloadsAndDecides) {
  settings.set("AutomaticEnabled", true);
  writeSettings();
  deliver("COM.BRINDLEWERK.SCHEDULECHANGED");
  EXPECT_EQ(state().integerFor("CurrentSchedule"), 3);
  EXPECT_EQ(state().integerFor("CurrentProfile"), 2);
  EXPECT_EQ(handset.posted,
            (std::vector<std::string>{"com.brindlewerk.ActiveScheduleChanged", "com.brindlewerk.statusChanged"}));
}

// The first delivery applies profile 2. The profile change restores first and then reapplies it,
// so only the status change is posted. The first preference notice is the ring tone written by the
// restore.
TEST_F(NotificationTest, ProfileChangeRestoresThenReappliesOnce) {
  settings.set("AutomaticEnabled", true);
  writeSettings();
  deliver("com.brindlewerk.schedulechanged");
  ASSERT_EQ(state().integerFor("CurrentProfile"), 2);
  deliver("com.brindlewerk.profilechanged");
  EXPECT_EQ(state().integerFor("CurrentProfile"), 2);
  EXPECT_EQ(handset.posted, std::vector<std::string>{"com.brindlewerk.statusChanged"});
  // Restoring wrote the ring tone back, applying the profile left it alone.
  ASSERT_FALSE(handset.notices.empty());
  EXPECT_EQ(handset.notices.front(), (std::pair<std::string, std::string>{"com.apple.springboard", "ringtone"}));
}

// With RingerState false in the hardware file, the off announcement precedes the status change,
// and the stored status is false.
TEST_F(NotificationTest, RingerSwitchIsRecordedAndAnnounced) {
  PlistValue hardware = PlistValue::dictionary();
  hardware.set("RingerState", false);
  ASSERT_TRUE(
      platform::writePlistAtomically(platform::handsetPath("/private/var/run/handset/hardware.plist"), hardware));
  deliver("com.apple.springboard.ringerstate");
  EXPECT_EQ(handset.posted,
            (std::vector<std::string>{"com.brindlewerk.ringerToggleStatusOff", "com.brindlewerk.statusChanged"}));
  EXPECT_EQ(state().booleanFor("ringerToggleStatus"), false);
}

// Profile 2 is loaded, then the file is changed to 1 without a refresh. The request at 8:00 ends a
// week later, keeps profile 2 and records schedule id 99999, the same id the manual event uses in
// the event-list tests. Switching off clears manual mode and the profile.
TEST_F(NotificationTest, OutsideManualRequestLastsAWeekWithoutRereadingSettings) {
  settings.set("ManualModeProfile", 2);
  writeSettings();
  configManager::Refresh();
  settings.set("ManualModeProfile", 1);
  writeSettings();
  clock.set(at(8));
  deliver("com.brindlewerk.manualModeRequestOn");
  EXPECT_EQ(EngineTestClock::show(state().dateFor("DateUntilManualModeIsApplicable")->unixSeconds()),
            "2026-12-21 08:00:00 +0100");
  EXPECT_EQ(state().integerFor("CurrentProfile"), 2) << "the profile as last read";
  EXPECT_EQ(state().integerFor("CurrentSchedule"), 99999);
  deliver("com.brindlewerk.manualModeRequestOff");
  EXPECT_EQ(state().booleanFor("isManual"), false);
  EXPECT_EQ(state().integerFor("CurrentProfile"), 0);
}

// The app's 13:00 end date is stored as given. Switching off resets the profile to 0, and a name
// outside the table posts nothing.
TEST_F(NotificationTest, ManualSwitchFromTheAppTakesTheAppsEndDate) {
  settings.set("DateUntilManualModeIsApplicable", platform::PlistDate::fromUnix(at(13)));
  writeSettings();
  deliver("com.brindlewerk.ManualSwitchedOn");
  EXPECT_EQ(EngineTestClock::show(state().dateFor("DateUntilManualModeIsApplicable")->unixSeconds()),
            "2026-12-14 13:00:00 +0100");
  EXPECT_EQ(state().integerFor("CurrentProfile"), 1);
  deliver("com.brindlewerk.ManualSwitchedOff");
  EXPECT_EQ(state().integerFor("CurrentProfile"), 0);
  deliver("com.brindlewerk.somethingElse");
  EXPECT_TRUE(handset.posted.empty());
}

TEST_F(NotificationTest, ManualSwitchWithoutAnEndDateDoesNotKeepAnOldEnd) {
  // The daemon's own default end, a day ahead, must not stand in for the missing one.
  configManager::SetDateUntilWhichManulModeIsApplied(at(9, 30) + 86400);
  deliver("com.brindlewerk.ManualSwitchedOn");
  EXPECT_FALSE(state().contains("DateUntilManualModeIsApplicable"));
  EXPECT_EQ(state().booleanFor("isManual"), false) << "no end counts as expired";
  EXPECT_NE(state().integerFor("CurrentSchedule"), 99999);
  EXPECT_EQ(state().integerFor("CurrentProfile").value_or(0), 0);
}

}  // namespace
