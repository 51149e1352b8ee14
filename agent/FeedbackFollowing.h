#pragma once

#include <optional>
#include <string>

#include "agent/ProfileInForce.h"

// What the agent remembers between runs: the owner's own feedbackd profile from before Hushwell
// took over, and what the agent set since. Without an applied profile the owner's is in force.
struct FollowingState {
  std::optional<std::string> ownersProfile;
  std::optional<std::string> appliedProfile;
  int followedProfileId = 0;

  bool operator==(const FollowingState&) const = default;
};

struct FollowingStep {
  // The feedbackd profile to set; none leaves feedbackd as it is.
  std::optional<std::string> write;
  FollowingState next;
};

// One step of following: from what was remembered, the profile in force and feedbackd's
// current profile, what to set and what to remember.
//
// Like the daemon's settings writer, a change of Hushwell's profile first hands back to the
// owner and then applies the new one, and the hand-back spares the owner's hand changes: when
// feedbackd no longer holds what the agent set, the owner chose it, and it stays.
FollowingStep Follow(const FollowingState& state, const ProfileInForce& inForce, const std::string& current);
