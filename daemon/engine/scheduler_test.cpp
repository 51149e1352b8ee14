/*
 * Drives the scheduler singleton through PerformAllActions against a simulated handset and test
 * clock. SetUp adds the "Meeting" profiles 2 and 4 and two every-day schedules on profile 2, 3 for
 * 09:00 to 10:00 and 4 for 10:00 to 11:00. It then enables the app and automatic mode. Each
 * wake-up the event lists would arrange is recorded instead as a rendered date. Checks read back
 * the daemon state plist, the notifications posted and the handset's ringtone.
 */
#include "daemon/engine/scheduler.h"

#include <gtest/gtest.h>

#include "daemon/engine/customSchedules.h"
#include "daemon/events/scheduleInfo.h"
#include "tests/fixtures/ConfigFixture.h"
#include "tests/support/daemon/EngineTestClock.h"
#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

using platform::PlistValue;

PlistValue schedule(int startHour, int endHour, int profile) {
  return fixtures::scheduleEntry(
      {.startTime = startHour * 3600, .endTime = endHour * 3600, .profile = profile, .days = fixtures::everyDay()});
}

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is set before the first Instance call because the constructor records appStartTime
    // from the clock, and the daily-exit tests count from that start.
    clock.set(at(8));
    (void)scheduler::Instance();
    PlistValue profiles = *platform::readPlistDictionary(platform::handsetPath(ProfilesFilePath));
    PlistValue loud = fixtures::profileEntry("Meeting", {{"CallEnabled", true}, {"VibrateEnabled", true}});
    // Profiles 2 and 4 are added to what the handset already holds, so profile 1 remains for the
    // manual-mode default.
    profiles.set("2", loud);
    profiles.set("4", loud);
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ProfilesFilePath), profiles));
    PlistValue schedules = PlistValue::dictionary();
    schedules.set("3", schedule(9, 10, 2));
    schedules.set("4", schedule(10, 11, 2));
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ScheduleFilePath), schedules));
    settings.set("AppEnabled", true);
    settings.set("AutomaticEnabled", true);
    writeSettings();
    // The arranger is static, so TearDown resets it to an empty function; otherwise a later test
    // would call into a destroyed fixture.
    scheduleInfo::SetWakeUpArranger(
        [this](double date, int mode, const scheduleInfo&) { wakeUps.push_back(EngineTestClock::show(date)); });
  }
  void TearDown() override {
    scheduleInfo::SetWakeUpArranger({});
    scheduleInfo::CustomScheduleInstance().Clear();
  }

  void writeSettings() {
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings));
    configManager::Refresh();
    // The custom list is rebuilt after the refresh so its events follow the settings just written.
    InitializeCustomList();
  }
  static double at(int hour, int minute = 0, int second = 0) {
    return EngineTestClock::at(2026, 12, 14, hour, minute, second);
  }
  void decideAt(double when, const std::string& reason = "RegularCallbackFromNonSleep") {
    clock.set(when);
    // Cleared so that each check sees only this decision's notifications; the call neither
    // overrides nor switches manual mode.
    handset.posted.clear();
    scheduler::Instance().PerformAllActions(reason, false, false, false);
  }
  PlistValue state() { return handset.read(DaemonSettingsFilePath); }
  std::string ringtone() { return handset.read(SpringboardPreferencesFilePath).stringFor("ringtone").value_or(""); }

  ProfileTestHandset handset;
  EngineTestClock clock;
  PlistValue settings = PlistValue::dictionary();
  std::vector<std::string> wakeUps;
};

TEST_F(SchedulerTest, NothingRunningChangesNothing) {
  decideAt(at(8, 30));
  EXPECT_TRUE(handset.posted.empty());
  EXPECT_FALSE(state().contains("CurrentSchedule"));
  EXPECT_FALSE(state().contains("CurrentProfile"));
  // Nothing runs at 08:30, so nothing is posted or stored. The next wake-up is schedule 3's start
  // plus the 2-second boundary delay, 09:00:02.
  EXPECT_EQ(wakeUps, std::vector<std::string>{"2026-12-14 09:00:02 +0100"});
}

TEST_F(SchedulerTest, ScheduleStartsThenHandsOverToOneWithTheSameProfile) {
  decideAt(at(9, 0, 2));
  EXPECT_EQ(state().integerFor("CurrentSchedule"), 3);
  EXPECT_EQ(state().integerFor("CurrentProfile"), 2);
  // The schedule change is posted before the status change, in the order UpdateSettings posts
  // them.
  EXPECT_EQ(handset.posted,
            (std::vector<std::string>{"com.brindlewerk.ActiveScheduleChanged", "com.brindlewerk.statusChanged"}));
  // The user's own ringtone is expected in the default-profile file while profile 2 is in force,
  // and back on the handset at 11:00.
  EXPECT_EQ(handset.read(DefaultProfileFilePath).stringFor("ringtone"), "system:Marimba");
  EXPECT_EQ(wakeUps.back(), "2026-12-14 10:00:02 +0100");

  handset.notices.clear();
  decideAt(at(10, 0, 2));
  EXPECT_EQ(state().integerFor("CurrentSchedule"), 4);
  // Schedule 4 has the same profile, so only the schedule change is posted and the profile is not
  // applied again.
  EXPECT_EQ(handset.posted, std::vector<std::string>{"com.brindlewerk.ActiveScheduleChanged"});
  EXPECT_TRUE(handset.notices.empty()) << "the same profile is not applied again";

  decideAt(at(11, 0, 2));
  // After 11:00 no schedule applies, and both the schedule and the profile fall back to 0.
  EXPECT_EQ(state().integerFor("CurrentSchedule"), 0);
  EXPECT_EQ(state().integerFor("CurrentProfile"), 0);
  EXPECT_EQ(ringtone(), "system:Marimba");
}

TEST_F(SchedulerTest, ManualModeOutranksSchedulesUntilItsEnd) {
  settings.set("ManualModeProfile", 4);
  writeSettings();
  clock.set(at(9, 30));
  // Manual mode on until 13:00 with profile 4. The stored schedule 99999 is the manual event's id,
  // and the wake-up is its end plus 2 seconds.
  scheduler::Instance().PerformAllActions("com.brindlewerk.ManualSwitchedOn", false, true, true, at(13));
  EXPECT_EQ(state().integerFor("CurrentSchedule"), 99999);
  EXPECT_EQ(state().integerFor("CurrentProfile"), 4);
  EXPECT_EQ(state().booleanFor("isManual"), true);
  EXPECT_EQ(wakeUps.back(), "2026-12-14 13:00:02 +0100");

  decideAt(at(12, 59));
  EXPECT_EQ(state().integerFor("CurrentProfile"), 4);

  // At 13:00:02 the decision finds manual mode expired and stores it off. Both schedules have
  // ended by then, so everything returns to 0.
  decideAt(at(13, 0, 2), "NonSleepWakeupDueToEvent");
  EXPECT_EQ(state().booleanFor("isManual"), false);
  EXPECT_EQ(state().integerFor("CurrentSchedule"), 0);
  EXPECT_EQ(state().integerFor("CurrentProfile"), 0);
}

TEST_F(SchedulerTest, OutsideRequestHoldsManualModeForAWeek) {
  clock.set(at(10, 30));
  // 604800 seconds is seven days, so the stored end falls a week later at 10:30.
  scheduler::Instance().PerformAllActions("com.brindlewerk.manualModeRequestOn", false, true, true,
                                          at(10, 30) + 604800);
  EXPECT_EQ(EngineTestClock::show(state().dateFor("DateUntilManualModeIsApplicable")->unixSeconds()),
            "2026-12-21 10:30:00 +0100");
  EXPECT_EQ(state().integerFor("CurrentProfile"), 1) << "the manual profile defaults to silent";
  scheduler::Instance().PerformAllActions("com.brindlewerk.manualModeRequestOff", false, true, false);
  // Turning manual mode off removes the manual event, and schedule 4, running at 10:30, brings
  // back profile 2.
  EXPECT_EQ(state().integerFor("CurrentProfile"), 2) << "back to the running schedule";
}

TEST_F(SchedulerTest, OverrideRestoresTheUserSettingsQuietly) {
  decideAt(at(9, 30));
  ASSERT_EQ(state().integerFor("CurrentProfile"), 2);
  handset.posted.clear();
  // The override branch applies the user's settings without touching the stored schedule and posts
  // nothing.
  scheduler::Instance().PerformAllActions("console", true, false, false);
  EXPECT_EQ(state().integerFor("CurrentProfile"), 0);
  EXPECT_EQ(state().integerFor("CurrentSchedule"), 3) << "left as it was";
  EXPECT_TRUE(handset.posted.empty());
}

TEST_F(SchedulerTest, AutomaticModeOffKeepsTheUserSettings) {
  settings.set("AutomaticEnabled", false);
  writeSettings();
  // With automatic mode off the custom list has no events, so no profile is applied and
  // CurrentProfile is never written.
  decideAt(at(9, 30));
  EXPECT_FALSE(state().contains("CurrentProfile"));
}

TEST_F(SchedulerTest, FirstDecisionOnALaterDayEndsTheProcess) {
  decideAt(at(23, 59, 58));
  // The decision at 23:59:58 shows that the same day does not end the process. Seven seconds past
  // 23:59:59 is 00:00:06 the next day, later than the 08:00 start, so the death test's child exits
  // with 0.
  EXPECT_EXIT(decideAt(at(23, 59, 59) + 7), ::testing::ExitedWithCode(0), "");
}

// The daily exit falls due once the start lies before one second ahead of the most recent local
// midnight: a daemon started at 23:59:59 still counts as started on the new day, one started a
// moment earlier does not. A shift of that second either way changes one of these answers.
TEST(SchedulerDailyExit, ThresholdLiesOneSecondBeforeMidnight) {
  EngineTestClock clock;
  struct Case {
    int startHour, startMinute, startSecond;
    double startFraction;
    int hour, minute, second;
    bool isDue;
  };
  // At 00:00:00 the threshold is 23:59:59. A start at 23:59:59 gives a difference of 0, which is
  // not below it, so the exit is not due; 23:59:58.5 gives -0.5, which is due. At 00:00:01 the
  // threshold is again 23:59:59, because the one whole elapsed second is subtracted too.
  const Case cases[] = {
      {23, 59, 59, 0.0, 0, 0, 0, false}, {23, 59, 58, 0.5, 0, 0, 0, true},  {23, 59, 58, 0.0, 0, 0, 0, true},
      {0, 0, 0, 0.0, 0, 0, 0, false},    {23, 59, 59, 0.0, 0, 0, 1, false}, {23, 59, 58, 0.999, 0, 0, 1, true},
  };
  for (const Case& test : cases) {
    // A start hour of 0 stands for midnight of the later day itself.
    double start = EngineTestClock::at(2026, 12, test.startHour == 0 ? 15 : 14, test.startHour, test.startMinute,
                                       test.startSecond) +
                   test.startFraction;
    double now = EngineTestClock::at(2026, 12, 15, test.hour, test.minute, test.second);
    EXPECT_EQ(scheduler::IsDailyExitDue(start, now), test.isDue)
        << "started " << EngineTestClock::show(start) << " +" << test.startFraction << ", now "
        << EngineTestClock::show(now);
  }
}

// Any bus client can post "com.brindlewerk.ManualSwitchedOn" while the settings hold no end.
// Manual mode without an end is off, durably: even when that notification is the first decision
// of a day and the daily exit ends the process in the middle of it, what the next start reads
// must not be "manual mode on", which the start-up default end would turn into a day of silence.
TEST_F(SchedulerTest, ManualModeWithoutAnEndStaysOffAcrossTheDailyExit) {
  clock.set(at(10, 30));
  scheduler::Instance().PerformAllActions("com.brindlewerk.ManualSwitchedOn", false, true, true, std::nullopt);
  // Manual mode without an end is stored off at once, and no manual event, id 99999, becomes
  // current.
  EXPECT_EQ(state().booleanFor("isManual"), false);
  EXPECT_NE(state().integerFor("CurrentSchedule"), 99999);

  decideAt(at(23, 59, 58));
  clock.set(at(23, 59, 59) + 7);
  EXPECT_EXIT(
      scheduler::Instance().PerformAllActions("com.brindlewerk.ManualSwitchedOn", false, true, true, std::nullopt),
      ::testing::ExitedWithCode(0), "");
  // The child stored manual mode off before its decision reached the daily exit, so the state file
  // left behind still says off.
  EXPECT_EQ(state().booleanFor("isManual"), false) << "what the restarted daemon reads";
}

}  // namespace
