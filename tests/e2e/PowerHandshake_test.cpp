// The handset's sleep and wake with the power service's clients: a test client in a process of
// its own registers, is told may-sleep and will-sleep, acknowledges (or not), is stopped while the
// handset sleeps and is told has-powered-on when it wakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/e2e/E2eTesting.h"
#include "tests/e2e/SimulatedHandset.h"
#include "tests/support/bus/TestProcess.h"

namespace {

using e2e::contains;
using e2e::LineTimeoutSeconds;
using e2e::SimulatedHandset;

// The power client of a test, on the handset's bus.
std::unique_ptr<platform::TestProcess> startClient(const SimulatedHandset& phone, const std::string& mode,
                                                   const std::string& powerUpIn = "") {
  std::vector<std::string> arguments{POWER_TEST_CLIENT, mode};
  if (!powerUpIn.empty()) {
    arguments.push_back(powerUpIn);
  }
  return std::make_unique<platform::TestProcess>(
      arguments, std::vector<std::string>{"DBUS_SYSTEM_BUS_ADDRESS=" + phone.state()->busAddress});
}

std::vector<std::string> readLines(platform::TestProcess& client, int count) {
  std::vector<std::string> lines;
  for (int index = 0; index < count; ++index) {
    lines.push_back(client.readLine(LineTimeoutSeconds).value_or("(nothing)"));
  }
  return lines;
}

// "message 0xE0000300 7 at 1736197245.645" gives 1736197245.645.
double arrival(const std::string& line) {
  std::size_t at = line.rfind(" at ");
  return at == std::string::npos ? 0 : std::atof(line.c_str() + at + 4);
}

TEST(PowerHandshake, AcknowledgingClientIsStoppedWhileAsleepAndPoweredOnWhenItAsked) {
  SimulatedHandset phone({.sleepTimeout = 20});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  // The power-up lies far enough ahead for the test to look at the sleeping handset first.
  auto client = startClient(phone, "acknowledge", "8");
  ASSERT_EQ(client->readLine(LineTimeoutSeconds), "registered");

  auto sleep = phone.handset({"sleep"});
  ASSERT_EQ(sleep.exitStatus, 0) << sleep.errors;
  EXPECT_TRUE(contains(sleep.output, "asleep; 2 client(s) acknowledged")) << sleep.output;
  // May-sleep comes first; the power-up is asked for before will-sleep is acknowledged.
  auto lines = readLines(*client, 5);
  EXPECT_TRUE(lines[0].starts_with("message 0xE0000270")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("acknowledging")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("message 0xE0000280")) << lines[2];
  ASSERT_TRUE(lines[3].starts_with("power-up ")) << lines[3];
  EXPECT_TRUE(lines[4].starts_with("acknowledging")) << lines[4];
  double powerUp = std::atof(lines[3].c_str() + 9);

  auto asleep = phone.state();
  ASSERT_TRUE(asleep.has_value());
  // A stop signal takes effect when its process is next scheduled: on a busy machine that may be
  // a moment after the handset reported itself asleep.
  pid_t daemonPid = *asleep->daemonPid;
  bool isClientStopped = SimulatedHandset::waitUntil([&] { return e2e::isStopped(client->pid()); }, 3);
  bool isDaemonStopped = SimulatedHandset::waitUntil([&] { return e2e::isStopped(daemonPid); }, 3);
  ASSERT_EQ(phone.state()->power, handset::PowerState::Asleep) << "still asleep while the test looked";
  EXPECT_TRUE(std::any_of(asleep->pendingPowerUps.begin(), asleep->pendingPowerUps.end(),
                          [&](double date) { return std::abs(date - powerUp) < 0.01; }));
  EXPECT_TRUE(isClientStopped) << "a sleeping handset runs nothing";
  EXPECT_TRUE(isDaemonStopped);

  auto poweredOn = client->readLine(LineTimeoutSeconds).value_or("(nothing)");
  ASSERT_TRUE(poweredOn.starts_with("message 0xE0000300")) << poweredOn;
  EXPECT_GE(arrival(poweredOn), powerUp - 0.01) << "not before the requested power-up";
  EXPECT_TRUE(SimulatedHandset::waitUntil([&] { return phone.state()->power == handset::PowerState::Awake; }, 10));
  EXPECT_FALSE(e2e::isStopped(client->pid()));
  EXPECT_FALSE(e2e::isStopped(*asleep->daemonPid));
  // The state file says awake a moment before the simulator reports why.
  EXPECT_TRUE(SimulatedHandset::waitUntil(
      [&] { return contains(phone.diagnostics(), "awake: power-up requested for"); }, LineTimeoutSeconds))
      << phone.diagnostics();
  EXPECT_EQ(phone.daemonPid(), asleep->daemonPid) << "a stopped daemon has not ended";
  EXPECT_EQ(phone.state()->daemonStarts, 1);
}

TEST(PowerHandshake, ClientThatNeverAcknowledgesDelaysSleepOnlyUntilTheTimeout) {
  SimulatedHandset phone({.sleepTimeout = 2});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  auto client = startClient(phone, "ignore");
  ASSERT_EQ(client->readLine(LineTimeoutSeconds), "registered");

  auto sleep = phone.handset({"sleep"});
  ASSERT_EQ(sleep.exitStatus, 0) << sleep.errors;
  std::string silent = "no acknowledgement within 2 s from pid " + std::to_string(client->pid());
  EXPECT_TRUE(contains(sleep.output, silent)) << sleep.output;
  EXPECT_TRUE(contains(sleep.output, "asleep anyway")) << sleep.output;
  EXPECT_FALSE(contains(sleep.output, "pid " + std::to_string(*phone.daemonPid()))) << "the daemon answered";
  pid_t sleepingDaemon = *phone.daemonPid();
  EXPECT_TRUE(SimulatedHandset::waitUntil([&] { return e2e::isStopped(client->pid()); }, 3));
  EXPECT_TRUE(SimulatedHandset::waitUntil([&] { return e2e::isStopped(sleepingDaemon); }, 3));
  auto again = phone.handset({"sleep"});
  EXPECT_EQ(again.exitStatus, 1);
  EXPECT_TRUE(contains(again.errors, "asleep already")) << again.errors;

  auto wake = phone.handset({"wake"});
  ASSERT_EQ(wake.exitStatus, 0) << wake.errors;
  EXPECT_FALSE(e2e::isStopped(client->pid()));
  // Will-sleep went out although may-sleep was never answered.
  auto lines = readLines(*client, 3);
  EXPECT_TRUE(lines[0].starts_with("message 0xE0000270")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("message 0xE0000280")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("message 0xE0000300")) << lines[2];
  auto awake = phone.handset({"wake"});
  EXPECT_EQ(awake.exitStatus, 1);
  EXPECT_TRUE(contains(awake.errors, "awake already")) << awake.errors;
}

// A client asks to be powered up one second after will-sleep; another never answers, so the
// handset only falls asleep at the timeout, after that moment. It must wake at once rather than
// sleep through the power-up.
TEST(PowerHandshake, PowerUpThatFallsDueWhileGoingToSleepWakesTheHandsetAtOnce) {
  SimulatedHandset phone({.sleepTimeout = 4});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  auto early = startClient(phone, "acknowledge", "1");
  ASSERT_EQ(early->readLine(LineTimeoutSeconds), "registered");
  auto silent = startClient(phone, "ignore");
  ASSERT_EQ(silent->readLine(LineTimeoutSeconds), "registered");

  auto sleep = phone.handset({"sleep"});
  ASSERT_EQ(sleep.exitStatus, 0) << sleep.errors;
  EXPECT_TRUE(contains(sleep.output, "asleep anyway")) << sleep.output;
  EXPECT_TRUE(SimulatedHandset::waitUntil([&] { return phone.state()->power == handset::PowerState::Awake; }, 5))
      << phone.diagnostics();
  EXPECT_TRUE(SimulatedHandset::waitUntil(
      [&] { return contains(phone.diagnostics(), "awake: power-up requested for"); }, LineTimeoutSeconds))
      << phone.diagnostics();
}

}  // namespace
