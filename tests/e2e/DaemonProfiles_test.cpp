// The silent profile applied to a simulated handset and the owner's settings restored, as the
// handset sees it: its preference files, the change notices on its bus and the commands run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "handset/run/HandsetLog.h"
#include "platform/bus/HandsetBusProtocol.h"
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
constexpr double ReplyTimeout = 20;

// The "domain key" ends of the preference log's lines, in order.
std::vector<std::string> notices(const SimulatedHandset& phone) {
  std::vector<std::string> seen;
  std::istringstream lines(phone.file(handset::PreferencesLogFilePath));
  for (std::string line; std::getline(lines, line);) {
    auto domain = line.find("com.apple.");
    if (domain != std::string::npos) {
      seen.push_back(line.substr(domain));
    }
  }
  return seen;
}

// The notices expected when every key a profile governs is written, in the writer's order.
std::vector<std::string> everyKey(bool withSentMail) {
  std::vector<std::string> keys{"com.apple.springboard ringtone",       "com.apple.springboard ring-vibrate",
                                "com.apple.springboard lock-unlock",    "com.apple.springboard calendar-alarm",
                                "com.apple.springboard sms-sound",      "com.apple.mobilephone VoicemailToneEnabled",
                                "com.apple.mobilemail PlayNewMailSound"};
  if (withSentMail) {
    keys.push_back("com.apple.mobilemail PlaySentMailSound");
  }
  keys.push_back("com.apple.preferences.sounds keyboard");
  return keys;
}

TEST(DaemonProfiles, SilentProfileAppliedThenTheOwnersSettingsRestored) {
  ::setenv("TZ", Zone, 1);
  ::tzset();
  SimulatedHandset phone({.at = "2025-01-06 08:00:00", .timeZone = Zone});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  BusRecorder recorder(phone.state()->busAddress);
  auto factory = phone.plist(SpringboardPreferencesFilePath);
  bool silentGovernsSentMail = phone.plist(ProfilesFilePath).find("1")->contains(SentMailEnabledKey);
  ASSERT_TRUE(notices(phone).empty()) << "nothing applied at start";

  recorder.postNotification(ManualModeRequestOnNotification);
  ASSERT_TRUE(recorder.waitFor(StatusChangedNotification, ReplyTimeout)) << phone.diagnostics();
  // The snapshot of the owner's settings came first, with the factory values.
  auto snapshot = phone.plist(DefaultProfileFilePath);
  EXPECT_EQ(snapshot.stringFor(RingtoneKey), factory.stringFor(RingtoneKey));
  EXPECT_EQ(snapshot.integerFor(SmsSoundKey), factory.integerFor(SmsSoundKey));
  EXPECT_EQ(snapshot.booleanFor(PushNotificationEnabled), true);
  // A change of profile passes through the owner's settings: they are written back first (every
  // key of the snapshot, unchanged), then the silent profile's keys, one notice per key written,
  // in the writer's order.
  std::vector<std::string> expected = everyKey(true);
  for (const std::string& notice : everyKey(silentGovernsSentMail)) {
    expected.push_back(notice);
  }
  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return notices(phone).size() >= expected.size(); }, ReplyTimeout));
  EXPECT_EQ(notices(phone), expected);
  auto silent = phone.plist(SpringboardPreferencesFilePath);
  EXPECT_EQ(silent.stringFor(RingtoneKey), e2e::SilentRingtone);
  EXPECT_EQ(silent.integerFor(SmsSoundKey), 0);
  EXPECT_EQ(silent.stringFor(CalAlarmSoundKey), "");
  EXPECT_EQ(silent.size(), factory.size()) << "every other key survives";
  EXPECT_NE(phone.file("/private/var/log/handset/commands.log")
                .find("launchctl unload /System/Library/LaunchDaemons/com.apple.apsd.plist"),
            std::string::npos);
  EXPECT_EQ(phone.plist(DaemonSettingsFilePath).integerFor(CurrentProfileKey), 1);

  recorder.clear();
  recorder.postNotification(ManualModeRequestOffNotification);
  ASSERT_TRUE(recorder.waitFor(StatusChangedNotification, ReplyTimeout)) << phone.diagnostics();
  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return notices(phone).size() > expected.size(); }, ReplyTimeout));
  EXPECT_EQ(phone.plist(SpringboardPreferencesFilePath), factory) << "the owner's settings, as they were";
  EXPECT_NE(phone.file("/private/var/log/handset/commands.log")
                .find("launchctl load /System/Library/LaunchDaemons/com.apple.apsd.plist"),
            std::string::npos);
  EXPECT_EQ(phone.plist(DaemonSettingsFilePath).integerFor(CurrentProfileKey), 0);
}

}  // namespace
