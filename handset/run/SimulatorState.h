#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/PlistValue.h"

namespace handset {

// What a running `handset run` tells the other subcommands, kept in
// "/private/var/run/handset/simulator.plist". Only `handset run` writes it, always atomically,
// and removes it when it stops; whether it still runs is decided by its lock (RunLock.h).
inline constexpr const char* SimulatorStateFilePath = "/private/var/run/handset/simulator.plist";

enum class PowerState { Awake, GoingToSleep, Asleep };

struct PowerClientRecord {
  std::string busName;  // the client's unique name on the bus
  pid_t pid = 0;
  bool operator==(const PowerClientRecord&) const = default;
};

struct SimulatorState {
  pid_t runPid = 0;
  // Dates are on the handset's clock, seconds since 1970.
  double startedAt = 0;
  // Seconds by which the handset's clock runs ahead of the machine's (negative: behind).
  double clockShift = 0;
  std::string busAddress;
  pid_t busPid = 0;
  std::optional<pid_t> daemonPid;
  int daemonStarts = 0;
  PowerState power = PowerState::Awake;
  std::vector<double> pendingPowerUps;
  std::vector<PowerClientRecord> powerClients;
  double sleepTimeout = 30;
  bool operator==(const SimulatorState&) const = default;
};

std::string powerStateName(PowerState state);

platform::PlistValue simulatorStatePlist(const SimulatorState& state);
// None when the value is not a state written by simulatorStatePlist.
std::optional<SimulatorState> simulatorStateFrom(const platform::PlistValue& value);

// The file of the handset under the current root.
bool writeSimulatorState(const SimulatorState& state);
std::optional<SimulatorState> readSimulatorState();
void removeSimulatorState();

}  // namespace handset
