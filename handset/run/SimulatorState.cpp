/*
 * Converts the simulator state to and from a property list and keeps it in a file under the
 * handset root, written by the run and read by control commands. Reading gives no state when the
 * file is not a dictionary or a required key is missing. The power state travels as its name.
 */
#include "handset/run/SimulatorState.h"

#include <unistd.h>

#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"

namespace handset {
namespace {

using platform::PlistValue;

constexpr PowerState PowerStates[] = {PowerState::Awake, PowerState::GoingToSleep, PowerState::Asleep};

// Inverts powerStateName by trying each of the three states; an unknown name gives none.
std::optional<PowerState> powerStateNamed(const std::string& name) {
  for (PowerState state : PowerStates) {
    if (powerStateName(state) == name) {
      return state;
    }
  }
  return std::nullopt;
}

PlistValue clientsPlist(const std::vector<PowerClientRecord>& clients) {
  PlistValue array = PlistValue::array();
  for (const PowerClientRecord& client : clients) {
    PlistValue entry;
    entry.set("BusName", client.busName);
    entry.set("Pid", static_cast<std::int64_t>(client.pid));
    array.append(entry);
  }
  return array;
}

// A null array gives no clients. An entry that lacks a string name or an integer pid is skipped
// without failing the read.
std::vector<PowerClientRecord> clientsFrom(const PlistValue* array) {
  std::vector<PowerClientRecord> clients;
  for (const PlistValue& entry : array != nullptr ? array->items() : std::vector<PlistValue>{}) {
    auto busName = entry.stringFor("BusName");
    auto pid = entry.integerFor("Pid");
    if (busName && pid) {
      clients.push_back({*busName, static_cast<pid_t>(*pid)});
    }
  }
  return clients;
}

}  // namespace

std::string powerStateName(PowerState state) {
  switch (state) {
    case PowerState::Awake:
      return "awake";
    case PowerState::GoingToSleep:
      return "going to sleep";
    case PowerState::Asleep:
      return "asleep";
  }
  // Reached only for a value outside the three enumerators.
  return "awake";
}

PlistValue simulatorStatePlist(const SimulatorState& state) {
  PlistValue plist;
  plist.set("RunPid", static_cast<std::int64_t>(state.runPid));
  // Dates are kept as seconds since 1970: a date of the XML form loses its fraction.
  plist.set("StartedAt", state.startedAt);
  plist.set("ClockShift", state.clockShift);
  plist.set("BusAddress", state.busAddress);
  plist.set("BusPid", static_cast<std::int64_t>(state.busPid));
  // Without a daemon the key is left out, so reading it back gives none again.
  if (state.daemonPid) {
    plist.set("DaemonPid", static_cast<std::int64_t>(*state.daemonPid));
  }
  plist.set("DaemonStarts", state.daemonStarts);
  plist.set("Power", powerStateName(state.power));
  PlistValue powerUps = PlistValue::array();
  for (double date : state.pendingPowerUps) {
    powerUps.append(date);
  }
  plist.set("PendingPowerUps", powerUps);
  plist.set("PowerClients", clientsPlist(state.powerClients));
  plist.set("SleepTimeout", state.sleepTimeout);
  return plist;
}

std::optional<SimulatorState> simulatorStateFrom(const PlistValue& value) {
  auto runPid = value.integerFor("RunPid");
  auto startedAt = value.realFor("StartedAt");
  auto power = powerStateNamed(value.stringFor("Power").value_or(""));
  // RunPid, StartedAt and a known Power name are required; every other key falls back to a
  // default.
  if (!runPid || !startedAt || !power) {
    return std::nullopt;
  }
  SimulatorState state;
  state.runPid = static_cast<pid_t>(*runPid);
  state.startedAt = *startedAt;
  // A missing ClockShift means an unshifted clock.
  state.clockShift = value.realFor("ClockShift").value_or(0);
  state.busAddress = value.stringFor("BusAddress").value_or("");
  state.busPid = static_cast<pid_t>(value.integerFor("BusPid").value_or(0));
  if (auto daemonPid = value.integerFor("DaemonPid")) {
    state.daemonPid = static_cast<pid_t>(*daemonPid);
  }
  state.daemonStarts = static_cast<int>(value.integerFor("DaemonStarts").value_or(0));
  state.power = *power;
  if (const PlistValue* powerUps = value.find("PendingPowerUps")) {
    for (const PlistValue& date : powerUps->items()) {
      // Items that are not reals are skipped.
      if (auto when = date.asReal()) {
        state.pendingPowerUps.push_back(*when);
      }
    }
  }
  state.powerClients = clientsFrom(value.find("PowerClients"));
  // The default of 30 matches the default timeout of `handset run`.
  state.sleepTimeout = value.realFor("SleepTimeout").value_or(30);
  return state;
}

bool writeSimulatorState(const SimulatorState& state) {
  return platform::writePlistAtomically(platform::handsetPath(SimulatorStateFilePath), simulatorStatePlist(state));
}

// A file that cannot be read as a dictionary, or that lacks a required key, gives none.
std::optional<SimulatorState> readSimulatorState() {
  auto plist =
      platform::readPlistDictionary(platform::handsetPath(SimulatorStateFilePath), platform::LinkPolicy::Refuse);
  return plist ? simulatorStateFrom(*plist) : std::nullopt;
}

// Failure to unlink, a missing file for example, is ignored.
void removeSimulatorState() { (void)::unlink(platform::handsetPath(SimulatorStateFilePath).c_str()); }

}  // namespace handset
