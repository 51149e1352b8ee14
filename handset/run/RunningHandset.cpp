/*
 * Finds the handset that a `handset run` process is running, for the control subcommands, and
 * gives the time on its clock, which may be shifted.
 */
#include "handset/run/RunningHandset.h"

#include <cstdlib>

#include "handset/run/ClockShift.h"
#include "handset/run/HandsetDirectory.h"
#include "handset/run/RunLock.h"

namespace handset {

double RunningHandset::now() const { return machineNow() + state.clockShift; }

std::optional<RunningHandset> findRunningHandset(const std::vector<std::string>& arguments, std::size_t index,
                                                 const std::string& usage, std::string& failure) {
  auto root = findHandset(arguments, index, usage, failure);
  if (!root) {
    return std::nullopt;
  }
  auto runPid = runningHandsetPid();
  if (!runPid) {
    failure = "the handset in " + *root + " is not running; start it with: handset run " + *root;
    return std::nullopt;
  }
  auto state = readSimulatorState();
  // The state file must name the same pid that the kernel reports as the lock holder. A missing
  // file or another pid is reported as starting or stopping.
  if (!state || state->runPid != *runPid) {
    failure = "the handset in " + *root + " is starting or stopping; try again in a moment";
    return std::nullopt;
  }
  (void)::setenv("DBUS_SYSTEM_BUS_ADDRESS", state->busAddress.c_str(), 1);
  return RunningHandset{*root, *runPid, *state};
}

}  // namespace handset
