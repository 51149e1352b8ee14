/*
 * Checks that simulatorStatePlist and simulatorStateFrom undo each other: a fully filled state
 * survives a trip through XML text and through the plist value directly, and malformed plists give
 * no state.
 */
#include "handset/run/SimulatorState.h"

#include <gtest/gtest.h>

#include "platform/PlistCodec.h"

namespace {

using handset::PowerState;
using handset::SimulatorState;

TEST(SimulatorState, ComesBackFromItsFileUnchanged) {
  SimulatorState state;
  state.runPid = 4242;
  state.startedAt = 1736197198.25;
  state.clockShift = -61217281.5;
  state.busAddress = "unix:path=/tmp/phone/private/var/run/dbus/system_bus_socket,guid=0123";
  state.busPid = 4243;
  state.daemonPid = 4250;
  state.daemonStarts = 3;
  state.power = PowerState::Asleep;
  state.pendingPowerUps = {1736197202.125, 1736222400.5};
  state.powerClients = {{":1.1", 4250}, {":1.7", 4300}};
  state.sleepTimeout = 2.5;
  // Through the XML form the file has: fractions of seconds survive.
  auto text = platform::serializePlistXml(handset::simulatorStatePlist(state));
  auto read = platform::parsePlist(text);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(handset::simulatorStateFrom(*read), state);

  // The second trip, without XML in between, covers an absent daemon pid and the going-to-sleep
  // power state.
  state.daemonPid.reset();
  state.power = PowerState::GoingToSleep;
  EXPECT_EQ(handset::simulatorStateFrom(handset::simulatorStatePlist(state)), state);
}

TEST(SimulatorState, SomethingElseIsNoState) {
  auto valid = handset::simulatorStatePlist(SimulatorState{});
  platform::PlistValue noPid = valid;
  noPid.remove("RunPid");
  platform::PlistValue unknownPower = valid;
  unknownPower.set("Power", "dozing");
  platform::PlistValue wrongType = valid;
  wrongType.set("StartedAt", "yesterday");
  // Each variant breaks one rule: an empty dictionary, a missing run pid, an unknown power name, a
  // string where a number is expected, and an array instead of a dictionary.
  for (const auto& plist :
       {platform::PlistValue::dictionary(), noPid, unknownPower, wrongType, platform::PlistValue::array()}) {
    EXPECT_FALSE(handset::simulatorStateFrom(plist).has_value());
  }
}

}  // namespace
