// feedbackd, the feedback service of Linux phones, follows the profile Hushwelld keeps in force on
// a simulated handset, through hushwell-feedbackd in the owner's session.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>

#include "platform/FileSystem.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/e2e/BusRecorder.h"
#include "tests/e2e/DaemonTesting.h"
#include "tests/e2e/FeedbackSession.h"
#include "tests/e2e/SimulatedHandset.h"
#include "tests/fixtures/ConfigFixture.h"
#include "tests/fixtures/RunProcess.h"

namespace {

using e2e::BusRecorder;
using e2e::FeedbackSession;
using e2e::SimulatedHandset;

// The handset and this process share the zone (SetUp sets TZ), so a local time such as 08:00 means
// the same to both.
constexpr const char* Zone = "Europe/Berlin";
constexpr double ReplyTimeout = 20;
// The profile number SetUp adds to the handset: calls off, vibration on.
constexpr int VibrateOnlyProfile = 2;

// Monday 08:00 on the handset: this schedule runs, the later one does not.
const e2e::ScheduleSpec Running{"Morning", 7 * 3600, 9 * 3600, fixtures::everyDay(), 1};
// Running spans 25200 to 32400 seconds (07:00 to 09:00) and contains the handset's 08:00; Later,
// 72000 to 75600, does not, so writing it ends the running schedule without starting another.
const e2e::ScheduleSpec Later{"Evening", 20 * 3600, 21 * 3600, fixtures::everyDay(), 1};

// Each test gets a handset at Monday 2025-01-06 08:00 with schedules on, a recorder on its bus and
// a fresh session; all tests skip when feedbackd is not installed.
class FeedbackdFollowing : public testing::Test {
 protected:
  void SetUp() override {
    if (!FeedbackSession::isFeedbackdInstalled()) {
      GTEST_SKIP() << "feedbackd is not installed (" << FeedbackSession::FeedbackdProgram
                   << "); scripts/install-deps installs it";
    }
    ::setenv("TZ", Zone, 1);
    ::tzset();
    // beforeRun edits the laid-out files, so automatic mode and profile 2 are already in them when
    // the handset runs.
    phone = std::make_unique<SimulatedHandset>(e2e::HandsetOptions{
        .at = "2025-01-06 08:00:00", .timeZone = Zone, .beforeRun = [](SimulatedHandset& laidOut) {
          e2e::enableSchedules(laidOut);
          auto profiles = laidOut.plist(ProfilesFilePath);
          profiles.set(std::to_string(VibrateOnlyProfile),
                       fixtures::profileEntry("Vibrate", {{CallEnabledKey, false}, {VibrateEnabledKey, true}}));
          (void)laidOut.writePlist(ProfilesFilePath, profiles);
        }});
    ASSERT_TRUE(phone->isUp()) << phone->failure();
    // The recorder is on the handset's bus, the same one startAgent gives the agent as its system
    // bus.
    recorder = std::make_unique<BusRecorder>(phone->state()->busAddress);
    session = std::make_unique<FeedbackSession>();
    ASSERT_TRUE(session->isRunning());
  }

  void TearDown() override {
    // An agent still running must end on SIGTERM with exit status 0; its log is shown otherwise.
    if (session && session->isAgentRunning()) {
      std::optional<int> status = session->stopAgent();
      ASSERT_TRUE(status.has_value()) << "the agent ends on SIGTERM";
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << session->agentOutput();
    }
  }

  // Writes the schedule as the app does and tells the daemon; waits for its decision.
  void schedule(e2e::ScheduleSpec wanted) {
    // Cleared first so the wait sees only the status change this schedule causes, not one from an
    // earlier step.
    recorder->clear();
    e2e::writeSchedule(*phone, wanted);
    recorder->postNotification(ScheduleChangedNotification);
    ASSERT_TRUE(recorder->waitFor(StatusChangedNotification, ReplyTimeout)) << phone->diagnostics();
  }

  std::string diagnostics() const { return session->agentOutput() + "\n" + phone->diagnostics(); }

  std::unique_ptr<SimulatedHandset> phone;
  std::unique_ptr<BusRecorder> recorder;
  std::unique_ptr<FeedbackSession> session;
};

// The owner picks quiet, the silent schedule turns feedbackd silent, and after the daemon is
// killed and restarted the schedule's end restores quiet to the same agent.
TEST_F(FeedbackdFollowing, ASilentScheduleSilencesFeedbackdAndItsEndBringsTheOwnersProfileBack) {
  ASSERT_TRUE(session->startFeedbackd());
  ASSERT_TRUE(session->setProfileByHand("quiet"));
  ASSERT_TRUE(session->waitForProfile("quiet"));
  ASSERT_TRUE(session->startAgent(*phone));

  schedule(Running);
  EXPECT_TRUE(session->waitForProfile("silent")) << diagnostics();

  // The daemon ends and is started again meanwhile; the agent keeps following.
  std::optional<pid_t> daemon = phone->daemonPid();
  ASSERT_TRUE(daemon.has_value());
  ASSERT_EQ(::kill(*daemon, SIGKILL), 0);
  // Waits for a daemon pid different from the killed one, so the next schedule reaches the
  // restarted daemon.
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] { return phone->daemonPid().has_value() && phone->daemonPid() != daemon; }, ReplyTimeout));

  schedule(Later);
  EXPECT_TRUE(session->waitForProfile("quiet")) << "the owner's profile from before\n" << diagnostics();
  EXPECT_TRUE(session->isAgentRunning());
}

// No owner choice here: feedbackd is on full, the vibrate-only profile maps to quiet, and the
// schedule's end brings full back.
TEST_F(FeedbackdFollowing, AVibrateOnlyProfileMakesFeedbackdQuiet) {
  ASSERT_TRUE(session->startFeedbackd());
  ASSERT_TRUE(session->startAgent(*phone));
  e2e::ScheduleSpec vibrating = Running;
  vibrating.profile = VibrateOnlyProfile;
  schedule(vibrating);
  EXPECT_TRUE(session->waitForProfile("quiet")) << diagnostics();
  schedule(Later);
  EXPECT_TRUE(session->waitForProfile("full")) << diagnostics();
}

// A hand change during the schedule wins: at the schedule's end the agent leaves full in place
// rather than restoring quiet, and says so in its log.
TEST_F(FeedbackdFollowing, TheOwnersHandChangeDuringAScheduleStaysAfterItEnds) {
  ASSERT_TRUE(session->startFeedbackd());
  ASSERT_TRUE(session->setProfileByHand("quiet"));
  ASSERT_TRUE(session->waitForProfile("quiet"));
  ASSERT_TRUE(session->startAgent(*phone));
  schedule(Running);
  ASSERT_TRUE(session->waitForProfile("silent")) << diagnostics();

  ASSERT_TRUE(session->setProfileByHand("full"));
  ASSERT_TRUE(session->waitForProfile("full"));
  schedule(Later);
  ASSERT_TRUE(session->waitForAgentToSay("feedbackd keeps full, which the owner chose")) << diagnostics();
  EXPECT_EQ(session->profileSetting(), "full");
  EXPECT_EQ(session->profileProperty(), "full");
}

TEST_F(FeedbackdFollowing, AnAgentStartedAfterTheDecisionCatchesUp) {
  ASSERT_TRUE(session->startFeedbackd());
  ASSERT_TRUE(session->setProfileByHand("quiet"));
  ASSERT_TRUE(session->waitForProfile("quiet"));
  schedule(Running);
  // The daemon's decision is seen through its settings file, as no agent runs yet to pass it on.
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] { return phone->plist(DaemonSettingsFilePath).integerFor(CurrentProfileKey) == 1; }, ReplyTimeout));
  EXPECT_EQ(session->profileSetting(), "quiet") << "nothing follows before the agent runs";

  ASSERT_TRUE(session->startAgent(*phone));
  EXPECT_TRUE(session->waitForProfile("silent")) << diagnostics();
  schedule(Later);
  EXPECT_TRUE(session->waitForProfile("quiet")) << diagnostics();
}

// No feedbackd at all: neither its settings nor the service. The agent waits; once feedbackd is
// installed and starts, the profile in force reaches it.
TEST_F(FeedbackdFollowing, WithoutFeedbackdTheAgentWaitsAndAppliesWhenItAppears) {
  std::string share = session->directory() + "/share";
  ASSERT_TRUE(platform::makeDirectories(share));
  // Data directories that point at an empty share directory hide feedbackd's compiled schema from
  // the agent alone, so to the agent feedbackd is missing.
  ASSERT_TRUE(session->startAgent(*phone, {"XDG_DATA_DIRS=" + share, "XDG_DATA_HOME=" + share}));
  schedule(Running);
  ASSERT_TRUE(session->waitForAgentToSay("waiting for feedbackd")) << diagnostics();
  EXPECT_TRUE(session->isAgentRunning());
  // The session's own gsettings still sees the system schema, whose value here is full.
  EXPECT_EQ(session->profileSetting(), "full") << "nothing written without feedbackd";

  // Installing feedbackd brings its compiled schema; then the service starts.
  std::string schemas = share + "/glib-2.0/schemas";
  ASSERT_TRUE(platform::makeDirectories(schemas));
  // Copying the compiled schemas into the agent's data directory makes feedbackd's schema visible
  // to it, as installing would.
  auto copied = fixtures::runProcess({"cp", "/usr/share/glib-2.0/schemas/gschemas.compiled", schemas});
  ASSERT_EQ(copied.exitStatus, 0) << copied.errors;
  ASSERT_TRUE(session->startFeedbackd());
  EXPECT_TRUE(session->waitForProfile("silent")) << diagnostics();
  schedule(Later);
  EXPECT_TRUE(session->waitForProfile("full")) << diagnostics();
}

}  // namespace
