#include "platform/bus/PowerClient.h"

#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "platform/bus/RunLoop.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestLoop.h"
#include "tests/support/bus/TestProcess.h"

namespace {

using platform::HandsetBus;
using platform::PowerClient;
using platform::RunLoop;
using platform::TestProcess;

using Message = std::pair<uint32_t, int64_t>;

constexpr double watchdog = 10;

const platform::BusObject powerService{platform::PowerServiceName, platform::PowerPath, platform::PowerInterface};

// The power service runs in the test peer, which prints every call it receives.
std::unique_ptr<TestProcess> startPowerService() {
  auto service = std::make_unique<TestProcess>(std::vector<std::string>{HANDSET_BUS_TEST_PEER, "power-service"});
  EXPECT_EQ(service->readLine(watchdog), "ready");
  return service;
}

bool sendPowerMessage(HandsetBus& bus, uint32_t message, int64_t argument) {
  return bus.callMethod(powerService, "Send", {message, argument}).has_value();
}

TEST(PowerClient, SleepAndWakeHandshakeWithTheService) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  auto service = startPowerService();
  RunLoop loop;
  HandsetBus bus(loop);
  std::vector<Message> received;
  PowerClient client(bus);
  ASSERT_TRUE(client.registerForMessages([&](uint32_t message, int64_t argument) {
    received.emplace_back(message, argument);
    if (message == platform::kIOMessageSystemWillSleep) {
      EXPECT_TRUE(client.allowPowerChange(argument));
    }
  }));
  EXPECT_TRUE(client.isRegistered());
  EXPECT_EQ(service->readLine(watchdog), "Register " + bus.uniqueName() + " " + std::to_string(getpid()));

  ASSERT_TRUE(sendPowerMessage(bus, platform::kIOMessageSystemWillSleep, 7));
  ASSERT_TRUE(platform::runUntil(loop, [&] { return received.size() == 1; }));
  EXPECT_EQ(service->readLine(watchdog), "AllowPowerChange 7 " + bus.uniqueName());

  ASSERT_TRUE(sendPowerMessage(bus, platform::kIOMessageSystemHasPoweredOn, 0));
  ASSERT_TRUE(platform::runUntil(loop, [&] { return received.size() == 2; }));
  EXPECT_EQ(received, (std::vector<Message>{{0xE0000280, 7}, {0xE0000300, 0}}));

  EXPECT_TRUE(client.schedulePowerUp(1717660802.5));
  EXPECT_EQ(service->readLine(watchdog), "SchedulePowerUp 1717660802.500000 " + bus.uniqueName());
  EXPECT_TRUE(client.deregister());
  EXPECT_FALSE(client.isRegistered());
  EXPECT_EQ(service->readLine(watchdog), "Deregister " + bus.uniqueName());
}

// Another process sends the same signal, to everyone and straight to the client: neither counts.
TEST(PowerClient, IgnoresPowerMessagesFromOtherSenders) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  auto service = startPowerService();
  RunLoop loop;
  HandsetBus bus(loop), forger(loop);
  std::vector<Message> received;
  PowerClient client(bus);
  ASSERT_TRUE(client.registerForMessages(
      [&](uint32_t message, int64_t argument) { received.emplace_back(message, argument); }));

  std::vector<platform::BusValue> forged{platform::kIOMessageSystemWillSleep, int64_t{666}};
  ASSERT_TRUE(forger.emitSignal(platform::PowerPath, platform::PowerInterface, platform::PowerMessageMember, forged));
  ASSERT_TRUE(forger.emitSignal(platform::PowerPath, platform::PowerInterface, platform::PowerMessageMember, forged,
                                bus.uniqueName()));
  // Once the bus daemon answers the forger, it has passed on the forged signals; the real
  // message, sent after that, arrives after them.
  ASSERT_TRUE(forger.callMethod({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus"}, "GetId"));
  ASSERT_TRUE(sendPowerMessage(bus, platform::kIOMessageCanSystemSleep, 1));
  ASSERT_TRUE(platform::runUntil(loop, [&] { return !received.empty(); }));
  EXPECT_EQ(received, (std::vector<Message>{{0xE0000270, 1}}));
}

// The service comes onto the bus after the client, ends, and starts again: each new owner of
// its name gets a registration, and its messages reach the client.
TEST(PowerClient, RegistersWhenTheServiceAppearsAndAgainWhenItStartsAgain) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  RunLoop loop;
  HandsetBus bus(loop);
  std::vector<Message> received;
  int lateRegistrations = 0;
  PowerClient client(bus);
  EXPECT_FALSE(client.registerWhenAvailable(
      [&](uint32_t message, int64_t argument) { received.emplace_back(message, argument); },
      [&] { ++lateRegistrations; }));
  EXPECT_FALSE(client.isRegistered());

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("service start " + std::to_string(round));
    auto service = startPowerService();
    ASSERT_TRUE(platform::runUntil(
        loop, [&] { return lateRegistrations == round; }, watchdog));
    EXPECT_TRUE(client.isRegistered());
    EXPECT_EQ(service->readLine(watchdog), "Register " + bus.uniqueName() + " " + std::to_string(getpid()));
    ASSERT_TRUE(sendPowerMessage(bus, platform::kIOMessageCanSystemSleep, round));
    ASSERT_TRUE(platform::runUntil(loop, [&] { return received.size() == static_cast<std::size_t>(round); }));
    // Killing the service takes its name off the bus.
    service.reset();
    ASSERT_TRUE(platform::runUntil(
        loop, [&] { return !client.isRegistered(); }, watchdog));
  }
  EXPECT_EQ(received, (std::vector<Message>{{0xE0000270, 1}, {0xE0000270, 2}}));
}

// A service already on the bus is registered with at once, once: the watch does not register a
// second time for the owner the client already knows.
TEST(PowerClient, ServiceAlreadyThereIsRegisteredWithOnce) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  auto service = startPowerService();
  RunLoop loop;
  HandsetBus bus(loop);
  int lateRegistrations = 0;
  PowerClient client(bus);
  ASSERT_TRUE(client.registerWhenAvailable([](uint32_t, int64_t) {}, [&] { ++lateRegistrations; }));
  EXPECT_EQ(service->readLine(watchdog), "Register " + bus.uniqueName() + " " + std::to_string(getpid()));
  // Another name changing hands is none of the client's business.
  HandsetBus other(loop);
  ASSERT_TRUE(other.requestName("net.hushwell.handset.Other"));
  ASSERT_TRUE(client.allowPowerChange(5));
  EXPECT_EQ(service->readLine(watchdog), "AllowPowerChange 5 " + bus.uniqueName()) << "no second Register";
  (void)loop.runFor(0.2);
  EXPECT_EQ(lateRegistrations, 0);
  EXPECT_TRUE(client.deregister());
  EXPECT_EQ(service->readLine(watchdog), "Deregister " + bus.uniqueName());
}

TEST(PowerClient, WithoutTheServiceRequestsFailQuietly) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  RunLoop loop;
  HandsetBus bus(loop);
  PowerClient client(bus);
  EXPECT_FALSE(client.registerForMessages([](uint32_t, int64_t) {}));
  EXPECT_FALSE(client.isRegistered());
  EXPECT_FALSE(client.allowPowerChange(3));
  EXPECT_FALSE(client.schedulePowerUp(1717660802.0));
}

}  // namespace
