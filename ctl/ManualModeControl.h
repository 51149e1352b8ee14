#pragma once

#include <optional>
#include <string>
#include <variant>

#include "ctl/CommandFailure.h"

// Manual mode ("Silent Now") switched on and off the way the app's manual-mode rows do it: the
// same settings written through the app's records, the same notifications posted, so that the
// daemon and a running app follow.
namespace ctl {

// How long manual mode lasts when nothing else is asked for: as long as the app gives it.
inline constexpr double DefaultManualModeLength = 10800;

struct SilentRequest {
  std::optional<std::string> until;     // "HH:MM" today
  std::optional<std::string> duration;  // "30m", "1h30m"
  std::optional<std::string> profile;   // name or id; none keeps the manual-mode profile
};

// The end that the request asks for, counted from present; a failure for an end that is not in
// the future or text that does not read.
std::variant<double, CommandFailure> manualModeEnd(const SilentRequest& request, double present);

// Checks everything, then writes and posts; on a failure nothing is written or posted.
CommandOutcome switchManualModeOn(const SilentRequest& request, double present);
CommandOutcome switchManualModeOff();

}  // namespace ctl
