// Hushwelld on a simulated handset answering what others ask of it on the bus: manual mode
// requested by an outside party with dbus-send, the ringer switch, and the ringer-switch bypass
// requested by notification and removed again by console mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "handset/core/CommandStandIns.h"
#include "platform/Clock.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "shared/Ids.h"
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
constexpr double ReplyTimeout = 20;

// Sends the name as a signal to the notify path and member with dbus-send, run on the handset
// itself, so the request reaches the daemon the way an outside party's would.
fixtures::ProcessOutcome dbusSend(const SimulatedHandset& phone, const std::string& name) {
  return phone.runOnHandset({"dbus-send", "--system", "--type=signal", platform::NotifyPath,
                             std::string(platform::NotifyInterface) + "." + platform::NotifyPostMember,
                             "string:" + name});
}

class DaemonRequests : public ::testing::Test {
 protected:
  // TZ is set so that local-time helpers of the test process, such as the formatting of the
  // manual-mode expiry, agree with the handset's zone.
  void SetUp() override {
    ::setenv("TZ", Zone, 1);
    ::tzset();
    ASSERT_TRUE(phone_.isUp()) << phone_.failure();
    // Built only once the handset is up, because its bus address comes from the handset's state;
    // it then records everything posted from before each test's request.
    recorder_ = std::make_unique<BusRecorder>(phone_.state()->busAddress);
    ASSERT_TRUE(recorder_->isActive());
  }

  // Constructed with the fixture, before SetUp runs, on Monday 2025-01-06 at 08:00; SetUp only
  // checks whether it came up.
  SimulatedHandset phone_{{.at = "2025-01-06 08:00:00", .timeZone = Zone}};
  std::unique_ptr<BusRecorder> recorder_;
};

TEST_F(DaemonRequests, ManualModeRequestedWithDbusSendHoldsForAWeek) {
  // Read before the request, so that the expiry can be measured from it.
  double requested = phone_.now();
  auto on = dbusSend(phone_, ManualModeRequestOnNotification);
  ASSERT_EQ(on.exitStatus, 0) << on.errors;
  ASSERT_TRUE(recorder_->waitFor(StatusChangedNotification, ReplyTimeout)) << phone_.diagnostics();
  auto state = phone_.plist(DaemonSettingsFilePath);
  EXPECT_EQ(state.integerFor(CurrentScheduleKey), ManualEventId);
  EXPECT_EQ(state.integerFor(CurrentProfileKey), 1) << "the manual-mode profile of the factory settings";
  auto until = state.dateFor(DateUntilManualModeIsApplicableKey);
  ASSERT_TRUE(until.has_value());
  // The expiry is the request time plus DefaultSecondsToBeAddedForManualMode; 30 s of slack covers
  // the time between reading the clock and the daemon handling the request.
  EXPECT_NEAR(until->unixSeconds(), requested + DefaultSecondsToBeAddedForManualMode, 30)
      << platform::formatLocalTime(until->unixSeconds()) << ": the same time a week later";
  EXPECT_EQ(e2e::ringtone(phone_), e2e::SilentRingtone);

  // Cleared so that the wait below matches only the status notice answering the off request, not
  // the one already recorded for the on request.
  recorder_->clear();
  auto off = dbusSend(phone_, ManualModeRequestOffNotification);
  ASSERT_EQ(off.exitStatus, 0) << off.errors;
  ASSERT_TRUE(recorder_->waitFor(StatusChangedNotification, ReplyTimeout)) << phone_.diagnostics();
  EXPECT_NE(phone_.plist(DaemonSettingsFilePath).integerFor(CurrentScheduleKey), ManualEventId);
  EXPECT_EQ(e2e::ringtone(phone_), e2e::OwnersRingtone);
}

TEST_F(DaemonRequests, RingerSwitchMovedToSilentIsStoredAndAnnounced) {
  auto ringer = phone_.handset({"ringer", "off"});
  ASSERT_EQ(ringer.exitStatus, 0) << ringer.errors;
  ASSERT_TRUE(recorder_->waitFor(StatusChangedNotification, ReplyTimeout)) << phone_.diagnostics();
  // indexOf gives -1 when the name never arrived, so presence is checked first; the toggle notice
  // must then precede the status notice.
  int toggled = recorder_->indexOf(RingerToggleStatusOffNotification);
  EXPECT_GE(toggled, 0);
  EXPECT_LT(toggled, recorder_->indexOf(StatusChangedNotification));
  EXPECT_EQ(phone_.plist(DaemonSettingsFilePath).booleanFor(RingerToggleStatusKey), false);
}

TEST_F(DaemonRequests, BypassRequestedByNotificationIsRemovedByConsoleMode) {
  auto factoryTable = phone_.plist(SystemSoundBehaviourFilePath);
  auto post = phone_.handset({"post", ByPassSilentSwitchOnNotification});
  ASSERT_EQ(post.exitStatus, 0) << post.errors;
  ASSERT_TRUE(recorder_->waitFor(ByPassSilentSwitchFixDoneNotification, ReplyTimeout)) << phone_.diagnostics();
  EXPECT_EQ(phone_.plist(DaemonSettingsFilePath).booleanFor(ByPassSilentSwitchStatusKey), true);
  // While the bypass is on, the system sound table must equal the modified copy byte for byte as
  // plists.
  EXPECT_EQ(phone_.plist(SystemSoundBehaviourFilePath), phone_.plist(ModifiedSoundBehaviourFilePath));
  EXPECT_TRUE(contains(phone_.file(handset::CommandsLogFilePath), "killall mediaserverd"));

  // Started with the argument 1, the daemon runs in console mode; it must exit with status 0, turn
  // the bypass off and put back the factory table.
  auto console = phone_.runOnHandset({e2e::builtProgram("daemon/Hushwelld"), "1"});
  ASSERT_EQ(console.exitStatus, 0) << console.errors;
  EXPECT_EQ(phone_.plist(DaemonSettingsFilePath).booleanFor(ByPassSilentSwitchStatusKey), false);
  EXPECT_EQ(phone_.plist(SystemSoundBehaviourFilePath), factoryTable);
}

}  // namespace
