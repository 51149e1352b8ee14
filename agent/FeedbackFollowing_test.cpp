/*
 * Checks Follow, the step that decides what to set in feedbackd and what to remember, first as a
 * table of single steps and then as a whole run fed back into itself. Each case gives the
 * remembered state, the profile in force and feedbackd's current profile, and expects both the
 * write and the next state; FollowingState's defaulted equality compares all three of its fields.
 */
#include "agent/FeedbackFollowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Owners carries no feedback profile, which Follow takes as the owner's own settings in force; the
// other three have different ids, so the expected followedProfileId shows which one was followed.
const ProfileInForce Owners{0, std::nullopt};
const ProfileInForce Silent{1, "silent"};
const ProfileInForce VibrateOnly{2, "quiet"};
const ProfileInForce LoudProfile{3, "full"};

struct Case {
  const char* what;
  FollowingState state;
  ProfileInForce inForce;
  std::string current;
  std::optional<std::string> write;
  // Expected states are written in member order: the owner's profile, the applied profile, then
  // the followed id; {} means nothing remembered.
  FollowingState next;
};

TEST(Follow, TakesOverAndHandsBackAsTheSettingsWriterDoes) {
  const std::vector<Case> cases = {
      {"a schedule starts: the owner's profile is remembered", {}, Silent, "full", "silent", {"full", "silent", 1}},
      {"a vibrate-only profile gives quiet", {}, VibrateOnly, "full", "quiet", {"full", "quiet", 2}},
      {"the owner had silent already: remembered, nothing to write",
       {},
       Silent,
       "silent",
       std::nullopt,
       {"silent", "silent", 1}},
      {"the schedule ends: the owner's profile comes back", {"quiet", "silent", 1}, Owners, "silent", "quiet", {}},
      {"the schedule ends after the owner set full by hand: full stays",
       {"quiet", "silent", 1},
       Owners,
       "full",
       std::nullopt,
       {}},
      {"the same profile announced again: the owner's hand change stays",
       {"quiet", "silent", 1},
       Silent,
       "full",
       std::nullopt,
       {"quiet", "silent", 1}},
      {"another profile takes over: the owner's profile stays remembered",
       {"full", "silent", 1},
       VibrateOnly,
       "silent",
       "quiet",
       {"full", "quiet", 2}},
      {"another profile after a hand change: the hand change becomes the owner's",
       {"full", "silent", 1},
       VibrateOnly,
       "full",
       "quiet",
       {"full", "quiet", 2}},
      {"another profile after the owner chose quiet by hand: quiet is the owner's, nothing to write",
       {"full", "silent", 1},
       VibrateOnly,
       "quiet",
       std::nullopt,
       {"quiet", "quiet", 2}},
      {"the same profile edited to allow calls",
       {"quiet", "silent", 1},
       ProfileInForce{1, "full"},
       "silent",
       "full",
       {"quiet", "full", 1}},
      {"the owner's settings in force and nothing taken over: nothing happens", {}, Owners, "quiet", std::nullopt, {}},
      {"a profile allowing calls over an owner's quiet", {}, LoudProfile, "quiet", "full", {"quiet", "full", 3}},
  };
  // Example: state {"full", "silent", 1}, VibrateOnly and current "full". The id differs, so
  // handedBack runs; "full" is not the applied "silent", so the hand change becomes the owner's,
  // and "quiet" is written.
  for (const Case& tested : cases) {
    FollowingStep step = Follow(tested.state, tested.inForce, tested.current);
    EXPECT_EQ(step.write, tested.write) << tested.what;
    EXPECT_EQ(step.next, tested.next) << tested.what;
  }
}

// A whole run: on, a hand change, off; then on and off without a hand change.
TEST(Follow, ARoundTripLeavesTheOwnersProfile) {
  std::string feedbackd = "quiet";
  FollowingState state;
  // Traced: Silent writes silent and remembers quiet. Owners writes quiet back and forgets.
  // VibrateOnly finds quiet already set, so it writes nothing. Silent writes silent and still
  // remembers quiet. Owners writes quiet back.
  for (const ProfileInForce& inForce : {Silent, Owners, VibrateOnly, Silent, Owners}) {
    FollowingStep step = Follow(state, inForce, feedbackd);
    // A step without a write leaves feedbackd as it was, as the agent does.
    feedbackd = step.write.value_or(feedbackd);
    state = step.next;
  }
  EXPECT_EQ(feedbackd, "quiet");
  // Each hand-back returns the default state as next, so with the owner's settings in force
  // nothing stays remembered.
  EXPECT_EQ(state, FollowingState{});
}

}  // namespace
