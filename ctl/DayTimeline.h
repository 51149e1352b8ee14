#pragma once

#include <vector>

#include "ctl/TimeArguments.h"
#include "daemon/engine/ApplicableProfile.h"

// A day as the daemon's decision sees it: stretches of time, each with the profile that applies
// and where it comes from. Every moment is decided by the daemon's own code (its event lists,
// the calendar query, the recurrence rules and the precedence of the decision), reading only:
// nothing is written, nothing is logged to the daemon's log and no wake-up is arranged.
namespace ctl {

// What the daemon, started afresh at a moment with the files as they stand, would apply.
struct MomentDecision {
  // The app's master switch: while it is off the owner's own settings apply.
  bool isAppEnabled = true;
  ApplicableProfile applicable;

  bool sameAs(const MomentDecision& other) const;
};

struct Stretch {
  double start = 0;
  double end = 0;
  MomentDecision decision;
};

// Decides at a moment. Manual mode counts only from `present` on: stored now, it says nothing of
// the moments before.
MomentDecision decideAt(double moment, double present);

// The day's stretches from its local midnight to the next, joined where the decision is the same.
std::vector<Stretch> dayTimeline(const CalendarDate& date, double present);

}  // namespace ctl
