#pragma once

#include <optional>

#include "ctl/DayTimeline.h"

// What is in force now and why, what the daemon last recorded, and the next change.
namespace ctl {

struct CurrentStatus {
  double present = 0;
  // What the daemon's decision gives now.
  MomentDecision now;
  // The daemon's record of what it applied last ("CurrentProfile", "CurrentSchedule").
  int appliedProfile = 0;
  int appliedSchedule = 0;
  // The next moment at which the decision gives something else, within today and tomorrow.
  std::optional<Stretch> next;
};

CurrentStatus currentStatus(double present);

}  // namespace ctl
