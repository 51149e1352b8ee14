// Hushwelld on a simulated handset, moved in time with --at in a time zone with daylight
// saving: schedules take effect at their boundaries, awake or asleep, and the first decision of
// a new day renews the daemon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "handset/run/HandsetLog.h"
#include "platform/Clock.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/e2e/BusRecorder.h"
#include "tests/e2e/DaemonTesting.h"
#include "tests/e2e/E2eTesting.h"
#include "tests/e2e/SimulatedHandset.h"

namespace {

using e2e::BusRecorder;
using e2e::contains;
using e2e::SimulatedHandset;

constexpr const char* Zone = "Europe/Berlin";
// Long enough for a boundary a few seconds ahead on a loaded machine.
constexpr double BoundaryTimeout = 40;

class DaemonSchedule : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", Zone, 1);
    ::tzset();
  }
};

// The factory handset has the weeknight schedule (22:00 to 07:00, Monday to Friday, the silent
// profile); schedules take effect once automatic mode is on.
TEST_F(DaemonSchedule, WeeknightScheduleSilencesAtTenAndRingsAgainAtSeven) {
  SimulatedHandset phone({.at = "2025-01-06 21:59:48", .timeZone = Zone, .beforeRun = e2e::enableSchedules});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  ASSERT_EQ(e2e::ringtone(phone), e2e::OwnersRingtone);
  BusRecorder recorder(phone.state()->busAddress);
  ASSERT_TRUE(recorder.waitFor(StatusChangedNotification, BoundaryTimeout)) << phone.diagnostics();
  int activeChanged = recorder.indexOf(ActiveScheduleChangedNotification);
  EXPECT_GE(activeChanged, 0);
  EXPECT_LT(activeChanged, recorder.indexOf(StatusChangedNotification));
  EXPECT_EQ(e2e::ringtone(phone), e2e::SilentRingtone);
  auto state = phone.plist(DaemonSettingsFilePath);
  EXPECT_EQ(state.integerFor(CurrentScheduleKey), 1);
  EXPECT_EQ(state.integerFor(CurrentProfileKey), 1);
  EXPECT_GE(phone.now(), platform::makeLocalTime(2025, 1, 6, 22, 0, 2)) << "not before the boundary";

  // The next morning, on the same handset.
  ASSERT_TRUE(phone.runAgain("2025-01-07 06:59:50")) << phone.failure();
  BusRecorder morning(phone.state()->busAddress);
  // The profile is recorded after the files are written: both are waited for.
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] {
        return e2e::ringtone(phone) == e2e::OwnersRingtone &&
               phone.plist(DaemonSettingsFilePath).integerFor(CurrentProfileKey) == 0;
      },
      BoundaryTimeout))
      << phone.diagnostics();
  EXPECT_GE(phone.now(), platform::makeLocalTime(2025, 1, 7, 7, 0, 2));
  EXPECT_TRUE(morning.waitFor(StatusChangedNotification, BoundaryTimeout));
}

TEST_F(DaemonSchedule, SleepingHandsetPowersUpForTheBoundaryAndAppliesTheProfile) {
  SimulatedHandset phone({.at = "2025-01-06 21:59:48", .timeZone = Zone, .beforeRun = e2e::enableSchedules});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  auto sleep = phone.handset({"sleep"});
  ASSERT_EQ(sleep.exitStatus, 0) << sleep.errors;
  ASSERT_TRUE(contains(sleep.output, "asleep; 1 client(s) acknowledged")) << sleep.output;
  double boundary = platform::makeLocalTime(2025, 1, 6, 22, 0, 2);
  auto asleep = phone.state();
  ASSERT_TRUE(asleep.has_value());
  EXPECT_EQ(asleep->power, handset::PowerState::Asleep);
  // The boundary, and just after midnight for the renewal that plans the next day.
  double renewal = platform::makeLocalTime(2025, 1, 7, 0, 0, 2);
  EXPECT_EQ(asleep->pendingPowerUps, (std::vector<double>{boundary, renewal})) << "the daemon asked for 22:00:02";
  EXPECT_EQ(e2e::ringtone(phone), e2e::OwnersRingtone);

  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] {
        return e2e::ringtone(phone) == e2e::SilentRingtone &&
               phone.plist(DaemonSettingsFilePath).integerFor(CurrentScheduleKey) == 1;
      },
      BoundaryTimeout))
      << phone.diagnostics();
  EXPECT_EQ(phone.state()->power, handset::PowerState::Awake);
  EXPECT_TRUE(SimulatedHandset::waitUntil(
      [&] { return contains(phone.diagnostics(), "awake: power-up requested for 2025-01-06 22:00:02 +0100"); }, 5))
      << phone.diagnostics();
  // The profile's notices carry the time they were seen; the first comes at the power-up.
  std::string notices = phone.file(handset::PreferencesLogFilePath);
  EXPECT_TRUE(notices.starts_with("2025-01-06 22:00:0")) << notices;
}

// A schedule from 23:00 to midnight ends just after midnight: the decision at its end is the
// first of the new day, which ends the daemon; the launch service starts it again, and the new
// daemon, with the new day's list, restores the owner's settings.
TEST_F(DaemonSchedule, FirstDecisionAfterMidnightRenewsTheDaemon) {
  auto lateSchedule = [](SimulatedHandset& phone) {
    e2e::enableSchedules(phone);
    e2e::writeSchedule(phone, {.name = "Late", .startTime = 23 * 3600, .endTime = 0, .days = {1, 2, 3, 4, 5, 6, 7}});
  };
  SimulatedHandset phone({.at = "2025-01-06 23:59:55", .timeZone = Zone, .beforeRun = lateSchedule});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  pid_t first = *phone.daemonPid();
  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return e2e::ringtone(phone) == e2e::SilentRingtone; }, 20));

  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] {
        return phone.daemonPid() != first && e2e::ringtone(phone) == e2e::OwnersRingtone &&
               phone.plist(DaemonSettingsFilePath).integerFor(CurrentScheduleKey) == 0;
      },
      BoundaryTimeout))
      << phone.diagnostics();
  std::string launches = phone.file(handset::LaunchLogFilePath);
  EXPECT_TRUE(contains(launches, "Hushwelld (pid " + std::to_string(first) + ") ended with exit status 0")) << launches;
  EXPECT_EQ(phone.state()->daemonStarts, 2);
}

// Whether the daemon running now is registered with the power service.
bool isDaemonRegistered(const SimulatedHandset& phone) {
  auto state = phone.state();
  if (!state || !state->daemonPid) {
    return false;
  }
  for (const auto& client : state->powerClients) {
    if (client.pid == *state->daemonPid) {
      return true;
    }
  }
  return false;
}

// Sends the handset to sleep and checks that it fell asleep.
void sleepNow(const SimulatedHandset& phone) {
  auto sleep = phone.handset({"sleep"});
  ASSERT_EQ(sleep.exitStatus, 0) << sleep.errors;
  ASSERT_TRUE(contains(sleep.output, "asleep")) << sleep.output;
}

// Sent to sleep just after midnight, the daemon of the day before ends for its renewal from the
// will-sleep. It answers first and has the handset woken a few seconds later, so that the daemon
// started again builds the new day's list; asleep once more, the handset is woken for the
// schedule that starts at 00:01.
TEST_F(DaemonSchedule, SleepJustAfterMidnightStillWakesForTheNewDaysSchedule) {
  auto earlySchedule = [](SimulatedHandset& phone) {
    e2e::enableSchedules(phone);
    e2e::writeSchedule(phone, {.name = "Early", .startTime = 60, .endTime = 180, .days = {1, 2, 3, 4, 5, 6, 7}});
  };
  SimulatedHandset phone({.at = "2025-01-06 23:59:50", .timeZone = Zone, .beforeRun = earlySchedule});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  pid_t first = *phone.daemonPid();
  ASSERT_TRUE(
      SimulatedHandset::waitUntil([&] { return phone.now() >= platform::makeLocalTime(2025, 1, 7, 0, 0, 3); }, 20));
  ASSERT_NO_FATAL_FAILURE(sleepNow(phone));

  // Woken for the daemon started again, which registers with the power service.
  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return phone.daemonPid() != first && isDaemonRegistered(phone); },
                                          BoundaryTimeout))
      << phone.diagnostics();
  EXPECT_EQ(phone.state()->power, handset::PowerState::Awake);
  EXPECT_TRUE(contains(phone.file(handset::LaunchLogFilePath),
                       "Hushwelld (pid " + std::to_string(first) + ") ended with exit status 0"))
      << phone.file(handset::LaunchLogFilePath);
  EXPECT_TRUE(contains(phone.diagnostics(), "awake: power-up requested for 2025-01-07 00:00:0")) << phone.diagnostics();

  ASSERT_NO_FATAL_FAILURE(sleepNow(phone));
  double start = platform::makeLocalTime(2025, 1, 7, 0, 1, 2);
  auto asleep = phone.state();
  ASSERT_TRUE(asleep.has_value());
  EXPECT_EQ(asleep->pendingPowerUps, (std::vector<double>{start, platform::makeLocalTime(2025, 1, 8, 0, 0, 2)}));
  EXPECT_EQ(e2e::ringtone(phone), e2e::OwnersRingtone);
  // Applied by 00:01:10 on the handset's clock, at the power-up for the schedule's start.
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] {
        return e2e::ringtone(phone) == e2e::SilentRingtone &&
               phone.plist(DaemonSettingsFilePath).integerFor(CurrentScheduleKey) == 1;
      },
      std::max(1.0, platform::makeLocalTime(2025, 1, 7, 0, 1, 10) - phone.now())))
      << phone.diagnostics();
  EXPECT_TRUE(contains(phone.diagnostics(), "awake: power-up requested for 2025-01-07 00:01:02 +0100"))
      << phone.diagnostics();
}

// Asleep from before midnight with nothing left today, the handset is woken just after midnight:
// the daemon renews itself and plans the new day, whose schedule then wakes the handset again.
TEST_F(DaemonSchedule, HandsetAsleepAcrossMidnightWakesForTomorrowsSchedule) {
  auto morningSchedule = [](SimulatedHandset& phone) {
    e2e::enableSchedules(phone);
    e2e::writeSchedule(phone, {.name = "Morning", .startTime = 30, .endTime = 120, .days = {1, 2, 3, 4, 5, 6, 7}});
  };
  SimulatedHandset phone({.at = "2025-01-06 23:59:45", .timeZone = Zone, .beforeRun = morningSchedule});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  pid_t first = *phone.daemonPid();
  ASSERT_NO_FATAL_FAILURE(sleepNow(phone));
  auto asleep = phone.state();
  ASSERT_TRUE(asleep.has_value());
  EXPECT_EQ(asleep->pendingPowerUps, std::vector<double>{platform::makeLocalTime(2025, 1, 7, 0, 0, 2)})
      << "woken for the renewal";

  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return phone.daemonPid() != first && isDaemonRegistered(phone); },
                                          BoundaryTimeout))
      << phone.diagnostics();
  ASSERT_NO_FATAL_FAILURE(sleepNow(phone));
  EXPECT_EQ(phone.state()->pendingPowerUps, (std::vector<double>{platform::makeLocalTime(2025, 1, 7, 0, 0, 32),
                                                                 platform::makeLocalTime(2025, 1, 8, 0, 0, 2)}));
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] {
        return e2e::ringtone(phone) == e2e::SilentRingtone &&
               phone.plist(DaemonSettingsFilePath).integerFor(CurrentScheduleKey) == 1;
      },
      BoundaryTimeout))
      << phone.diagnostics();
  EXPECT_TRUE(contains(phone.diagnostics(), "awake: power-up requested for 2025-01-07 00:00:32 +0100"))
      << phone.diagnostics();
  EXPECT_EQ(phone.state()->daemonStarts, 2);
}

}  // namespace
