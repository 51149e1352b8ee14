#include "platform/bus/PowerClient.h"

#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/TestBus.h"
#include "platform/bus/TestLoop.h"
#include "platform/bus/TestProcess.h"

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
