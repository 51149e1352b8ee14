// The launch service keeps Hushwelld running, on the handset's shifted clock.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>

#include "handset/run/HandsetLog.h"
#include "platform/Clock.h"
#include "shared/Keys.h"
#include "shared/Paths.h"
#include "tests/e2e/E2eTesting.h"
#include "tests/e2e/SimulatedHandset.h"

namespace {

using e2e::contains;
using e2e::SimulatedHandset;

// One day in seconds. A daemon started with no stored manual-mode end stores its own now plus
// this.
constexpr double OneDay = 86400;

// A daemon counts as up once its pid is listed among the power clients in the handset state. If
// the state cannot be read, the result is false.
bool isRegistered(const SimulatedHandset& phone, pid_t daemon) {
  auto state = phone.state();
  if (!state) {
    return false;
  }
  for (const auto& client : state->powerClients) {
    if (client.pid == daemon) {
      return true;
    }
  }
  return false;
}

TEST(LaunchService, RestartsAnEndedDaemonOnTheShiftedClock) {
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  // TZ is set before this call, so the local time is computed in Berlin and matches the --at
  // string given to the handset.
  double at = platform::makeLocalTime(2031, 3, 3, 10, 0, 0);
  SimulatedHandset phone({.at = "2031-03-03 10:00:00", .timeZone = "Europe/Berlin"});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  EXPECT_NEAR(phone.state()->startedAt, at, 30) << "the handset's clock begins at --at";
  // Started without a manual-mode end, the daemon stores its own now plus one day.
  auto firstEnd = phone.plist(DaemonSettingsFilePath).dateFor(DateUntilManualModeIsApplicableKey);
  ASSERT_TRUE(firstEnd.has_value());
  EXPECT_NEAR(firstEnd->unixSeconds(), at + OneDay, 60) << "the first daemon runs on the shifted clock";

  struct Ending {
    int signalNumber;
    const char* logged;
  };
  const Ending endings[] = {{SIGKILL, "ended with signal 9"}, {SIGTERM, "ended with signal 15"}};
  for (const Ending& ending : endings) {
    // The old pid is kept so the wait below can tell the restarted daemon apart from it.
    pid_t ended = *phone.daemonPid();
    // Forgetting the stored end makes the next daemon write its own now plus one day again.
    auto state = phone.plist(DaemonSettingsFilePath);
    state.remove(DateUntilManualModeIsApplicableKey);
    ASSERT_TRUE(phone.writePlist(DaemonSettingsFilePath, state));
    // The stored end is removed before the kill. The end read afterwards must then come from the
    // restarted daemon, not from the one that was killed.
    ASSERT_EQ(::kill(ended, ending.signalNumber), 0);
    ASSERT_TRUE(SimulatedHandset::waitUntil(
        [&] {
          auto next = phone.daemonPid();
          // A new pid alone is not enough; the wait also requires that pid to be registered among
          // the power clients.
          return next && *next != ended && isRegistered(phone, *next);
        },
        30))
        << ending.logged << "\n"
        << phone.diagnostics();
    auto end = phone.plist(DaemonSettingsFilePath).dateFor(DateUntilManualModeIsApplicableKey);
    ASSERT_TRUE(end.has_value()) << ending.logged;
    // phone.now() is the handset's shifted clock. With the clock at 2031-03-03 10:00, the new end
    // should be about one day later on that clock, not on the host's clock.
    EXPECT_NEAR(end->unixSeconds(), phone.now() + OneDay, 60) << "the restarted daemon keeps the shift";
    EXPECT_TRUE(contains(phone.file(handset::LaunchLogFilePath), ending.logged)) << ending.logged;
  }
  // Three starts are expected: the first, plus one restart for each of the two endings. The launch
  // log is counted separately and should show the same number.
  EXPECT_EQ(phone.state()->daemonStarts, 3);
  EXPECT_EQ(e2e::countOf(phone.file(handset::LaunchLogFilePath), "started Hushwelld"), 3);
}

}  // namespace
