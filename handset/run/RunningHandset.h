#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "handset/run/SimulatorState.h"

namespace handset {

// A handset that `handset run` runs now, as the control subcommands find it.
struct RunningHandset {
  std::string root;
  pid_t runPid = 0;
  SimulatorState state;

  // Now on the handset's clock, which may be shifted (`handset run --at`).
  double now() const;
};

// The running handset of the DIR argument at `index` (or HUSHWELL_ROOT). On success this
// process talks on that handset's bus. None, with `failure` saying why in one line, when there
// is no handset there or it does not run.
std::optional<RunningHandset> findRunningHandset(const std::vector<std::string>& arguments, std::size_t index,
                                                 const std::string& usage, std::string& failure);

}  // namespace handset
