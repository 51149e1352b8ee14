// A flood of notifications on a simulated handset: the daemon keeps running (or is started again)
// and decides correctly from its files once the flood is over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/Clock.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/e2e/BusRecorder.h"
#include "tests/e2e/DaemonTesting.h"
#include "tests/e2e/SimulatedHandset.h"

namespace {

using e2e::BusRecorder;
using e2e::SimulatedHandset;

constexpr const char* Zone = "Europe/Berlin";

TEST(DaemonFlood, ThousandsOfPostsLeaveTheDaemonDecidingCorrectly) {
  ::setenv("TZ", Zone, 1);
  ::tzset();
  // 2025-01-06 is a Monday; the schedule below runs all morning once it is enabled.
  SimulatedHandset phone({.at = "2025-01-06 08:00:00", .timeZone = Zone, .beforeRun = e2e::enableSchedules});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  BusRecorder recorder(phone.state()->busAddress);
  ASSERT_TRUE(recorder.isActive());

  for (int i = 0; i < 3000; ++i) {
    switch (i % 3) {
      case 0:
        recorder.postNotification(ScheduleChangedNotification);
        break;
      case 1:
        recorder.postNotification("com.brindlewerk.noSuchRequest");
        break;
      default:
        recorder.postNotification("COM.BRINDLEWERK.RUNHUSHWELLD");
        break;
    }
  }
  // Once the flood is over a schedule starts to run; the daemon, busy or started again, applies it.
  e2e::writeSchedule(phone,
                     {.name = "Morning", .startTime = 7 * 3600, .endTime = 12 * 3600, .days = {2}, .profile = 1});
  recorder.postNotification(ScheduleChangedNotification);
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] {
        auto state = phone.plist(DaemonSettingsFilePath);
        return state.integerFor(CurrentScheduleKey) == 1 && state.integerFor(CurrentProfileKey) == 1;
      },
      120))
      << phone.diagnostics();
  EXPECT_EQ(e2e::ringtone(phone), e2e::SilentRingtone);
  EXPECT_TRUE(phone.daemonPid().has_value()) << "a daemon runs after the flood";
}

}  // namespace
