// Hushwelld killed (SIGKILL) at varied instants while it switches between the silent profile and
// the owner's settings: whatever instant the kill lands on, the owner's settings come back once
// manual mode is off, and no temporary file of an interrupted write stays behind.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "platform/FileSystem.h"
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
constexpr double RestartTimeout = 30;

const char* const SystemFiles[] = {SpringboardPreferencesFilePath, PhonePreferencesFilePath, MailPreferencesFilePath,
                                   SoundsPreferencesFilePath};

std::vector<platform::PlistValue> systemFiles(const SimulatedHandset& phone) {
  std::vector<platform::PlistValue> files;
  for (const char* path : SystemFiles) {
    files.push_back(phone.plist(path));
  }
  return files;
}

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

// The hidden temporary files ".NAME.XXXXXX" in a directory of the handset.
std::vector<std::string> leftovers(const SimulatedHandset& phone, const char* directory) {
  std::vector<std::string> found;
  for (const std::string& name : platform::listDirectory(phone.path(directory)).value_or(std::vector<std::string>{})) {
    auto dot = name.rfind('.');
    if (name.size() > 8 && name[0] == '.' && dot == name.size() - 7) {
      found.push_back(name);
    }
  }
  return found;
}

TEST(DaemonInterrupted, KilledWhileSwitchingProfilesTheOwnersSettingsComeBack) {
  ::setenv("TZ", Zone, 1);
  ::tzset();
  SimulatedHandset phone({.at = "2025-01-06 08:00:00", .timeZone = Zone});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  BusRecorder recorder(phone.state()->busAddress);
  const auto owners = systemFiles(phone);

  // Kills from the moment of the request to well after the switch, so that they land before,
  // inside and after the writes of a switch, in both directions.
  const int delaysMs[] = {0, 1, 2, 4, 7, 11, 16, 23, 32, 45, 60, 80, 110, 150, 210, 300};
  int killedMidApplication = 0;
  for (std::size_t round = 0; round < std::size(delaysMs); ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delaysMs[round]) + " ms");
    auto daemon = phone.daemonPid();
    ASSERT_TRUE(daemon.has_value()) << phone.diagnostics();
    recorder.postNotification(round % 2 == 0 ? ManualModeRequestOnNotification : ManualModeRequestOffNotification);
    std::this_thread::sleep_for(std::chrono::milliseconds(delaysMs[round]));
    ASSERT_EQ(::kill(*daemon, SIGKILL), 0);
    if (phone.plist(DaemonSettingsFilePath).contains(ProfileBeingAppliedKey)) {
      ++killedMidApplication;
    }
    ASSERT_TRUE(SimulatedHandset::waitUntil(
        [&] {
          auto next = phone.daemonPid();
          return next && *next != *daemon && isRegistered(phone, *next);
        },
        RestartTimeout))
        << phone.diagnostics();
  }
  std::cout << "[ figures  ] " << killedMidApplication << " of " << std::size(delaysMs)
            << " kills landed inside an application of a profile\n";

  recorder.postNotification(ManualModeRequestOffNotification);
  bool isRestored = SimulatedHandset::waitUntil(
      [&] {
        auto state = phone.plist(DaemonSettingsFilePath);
        return state.integerFor(CurrentProfileKey).value_or(-1) == 0 && !state.contains(ProfileBeingAppliedKey) &&
               systemFiles(phone) == owners;
      },
      RestartTimeout);
  EXPECT_TRUE(isRestored) << "ring tone " << e2e::ringtone(phone) << "\n" << phone.diagnostics();
  EXPECT_EQ(phone.plist(DefaultProfileFilePath).stringFor(RingtoneKey), owners[0].stringFor(RingtoneKey))
      << "the snapshot holds the owner's ring tone";

  // The last start removed what the kills left of the daemon's writes. A write still in
  // progress shows its temporary file for a moment; a leftover would stay for good.
  for (const char* directory : {SystemPreferencesDirectoryPath, AppBundlePath, DataDirectoryPath}) {
    SimulatedHandset::waitUntil([&] { return leftovers(phone, directory).empty(); }, 5);
    EXPECT_EQ(leftovers(phone, directory), std::vector<std::string>{}) << directory;
  }
}

}  // namespace
