#include "agent/FeedbackFollowing.h"

namespace {

// Hands back to the owner: the owner's profile unless the owner changed feedbackd by hand
// meanwhile, in which case the current one is the owner's.
std::string handedBack(const FollowingState& state, const std::string& current) {
  if (!state.appliedProfile || current != *state.appliedProfile || !state.ownersProfile) {
    return current;
  }
  return *state.ownersProfile;
}

}  // namespace

FollowingStep Follow(const FollowingState& state, const ProfileInForce& inForce, const std::string& current) {
  FollowingStep step;
  if (!inForce.feedbackProfile) {
    std::string owners = handedBack(state, current);
    if (owners != current) {
      step.write = owners;
    }
    return step;
  }
  // The same profile still in force changes nothing: a change the owner made by hand while it
  // runs stays until Hushwell's profile changes.
  if (state.appliedProfile == inForce.feedbackProfile && state.followedProfileId == inForce.profileId) {
    step.next = state;
    return step;
  }
  // The snapshot of the owner's profile is what holds once handed back.
  step.next.ownersProfile = handedBack(state, current);
  step.next.appliedProfile = inForce.feedbackProfile;
  step.next.followedProfileId = inForce.profileId;
  if (*inForce.feedbackProfile != current) {
    step.write = inForce.feedbackProfile;
  }
  return step;
}
