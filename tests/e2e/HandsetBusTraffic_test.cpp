// What travels on a running handset's bus: notifications posted by the simulator and by
// dbus-send, the ringer switch, and the preference notices the simulator logs.
#include <gtest/gtest.h>

#include "handset/run/HandsetLog.h"
#include "platform/Hardware.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "tests/e2e/BusRecorder.h"
#include "tests/e2e/E2eTesting.h"
#include "tests/e2e/SimulatedHandset.h"

namespace {

using e2e::BusRecorder;
using e2e::contains;
using e2e::SimulatedHandset;

// Seconds to wait for a notification or log line to arrive.
constexpr double ArrivalTimeout = 10;

// A post from the handset command and a raw dbus-send signal on the notify interface must both
// reach the recorder.
TEST(HandsetBusTraffic, PostsFromTheSimulatorAndFromDbusSendReachAnObserver) {
  SimulatedHandset phone;
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  BusRecorder recorder(phone.state()->busAddress);
  ASSERT_TRUE(recorder.isActive());

  auto post = phone.handset({"post", "com.example.FromHandsetPost"});
  ASSERT_EQ(post.exitStatus, 0) << post.errors;
  EXPECT_TRUE(recorder.waitFor("com.example.FromHandsetPost", ArrivalTimeout));

  auto sent = phone.runOnHandset({"dbus-send", "--system", "--type=signal", platform::NotifyPath,
                                  std::string(platform::NotifyInterface) + "." + platform::NotifyPostMember,
                                  "string:com.example.FromDbusSend"});
  ASSERT_EQ(sent.exitStatus, 0) << sent.errors;
  EXPECT_TRUE(recorder.waitFor("com.example.FromDbusSend", ArrivalTimeout));

  // An empty name and a name with a newline must both be refused with exit status 2.
  for (const char* badName : {"", "two\nlines"}) {
    auto refused = phone.handset({"post", badName});
    EXPECT_EQ(refused.exitStatus, 2) << badName;
  }
}

TEST(HandsetBusTraffic, RingerSwitchIsWrittenThenAnnounced) {
  SimulatedHandset phone;
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  BusRecorder recorder(phone.state()->busAddress);
  // Model is read first, to check that writing the ringer state leaves other keys of the file
  // alone.
  std::string model = phone.plist(platform::HardwareStateFilePath).stringFor("Model").value_or("");
  struct Move {
    const char* position;
    bool rings;
  };
  for (const Move& move : {Move{"off", false}, Move{"on", true}}) {
    // Cleared on each move so the wait sees only this move's ringerstate notification, which comes
    // after the file already holds the new state.
    recorder.clear();
    auto ringer = phone.handset({"ringer", move.position});
    ASSERT_EQ(ringer.exitStatus, 0) << ringer.errors;
    auto hardware = phone.plist(platform::HardwareStateFilePath);
    EXPECT_EQ(hardware.booleanFor("RingerState"), move.rings) << move.position;
    EXPECT_EQ(hardware.stringFor("Model"), model) << "the rest of the hardware state stays";
    EXPECT_TRUE(recorder.waitFor("com.apple.springboard.ringerstate", ArrivalTimeout)) << move.position;
  }
  // An unknown position exits with status 2.
  auto sideways = phone.handset({"ringer", "sideways"});
  EXPECT_EQ(sideways.exitStatus, 2);
}

TEST(HandsetBusTraffic, EveryPreferenceNoticeIsLoggedWithItsTime) {
  SimulatedHandset phone;
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  BusRecorder recorder(phone.state()->busAddress);
  recorder.postPreferenceNotice("com.apple.springboard", "ringtone");
  // A key with a newline and a time-like tail must not start a second log line; the newline
  // appears as ? in the log.
  recorder.postPreferenceNotice("com.apple.mobilephone", "Voicemail\n2030-01-01 00:00:00 +0000 forged");
  // Counting newlines counts finished log lines; two notices make two.
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] { return e2e::countOf(phone.file(handset::PreferencesLogFilePath), "\n") >= 2; }, ArrivalTimeout))
      << phone.file(handset::PreferencesLogFilePath);
  std::string log = phone.file(handset::PreferencesLogFilePath);
  EXPECT_EQ(e2e::countOf(log, "\n"), 2) << "a new line inside a key forges no line:\n" << log;
  EXPECT_TRUE(contains(log, " com.apple.springboard ringtone\n")) << log;
  EXPECT_TRUE(contains(log, " com.apple.mobilephone Voicemail?2030")) << log;
  // Every line starts with a time beginning with 20, so the log's first "20" must be at offset 0.
  EXPECT_EQ(log.find("20"), 0u) << "each line begins with its time:\n" << log;
}

}  // namespace
