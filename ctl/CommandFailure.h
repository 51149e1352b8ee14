#pragma once

#include <optional>
#include <string>

namespace ctl {

// Why a command did nothing: one line for standard error. Commands check everything before they
// write, so a failure always leaves the files as they were.
struct CommandFailure {
  std::string message;
};

using CommandOutcome = std::optional<CommandFailure>;

}  // namespace ctl
