#include "agent/FeedbackAgent.h"

#include <iostream>

#include "agent/FeedbackFollowing.h"
#include "agent/FollowingStateFile.h"
#include "agent/ProfileInForce.h"
#include "shared/Notifications.h"

namespace {

void say(const std::string& line) { std::cerr << "hushwell-feedbackd: " << line << std::endl; }

}  // namespace

FeedbackAgent::FeedbackAgent(platform::RunLoop& loop, std::string statePath)
    : loop_(loop), statePath_(std::move(statePath)) {
  if (!handsetBus_.isConnected()) {
    say("the handset bus is not reachable; following only at start and when feedbackd starts");
  }
  statusChanges_ = notifications_.observe(StatusChangedNotification, [this](const std::string&) { CatchUp(); });
  // The watch reports the state it finds at once, which brings the first catch-up.
  feedbackdWatch_ = std::make_unique<platform::SessionNameWatch>(
      gio_, loop_, FeedbackdBusName, [this](bool isOwned) { onFeedbackdOwnerChanged(isOwned); });
}

// feedbackd coming onto the bus may mean it was just installed: its settings can be written now.
// Its leaving changes nothing; its settings keep what was set, and it reads them when it starts.
void FeedbackAgent::onFeedbackdOwnerChanged(bool isOwned) {
  if (isOwned) {
    CatchUp();
  }
}

void FeedbackAgent::CatchUp() {
  std::optional<std::string> current = feedbackd_.stringFor(FeedbackdProfileKey);
  if (!current) {
    // feedbackd is not installed (yet): wait for it to come onto the session bus.
    if (!hasReportedMissingSchema_) {
      say("feedbackd's settings are not installed; waiting for feedbackd");
      hasReportedMissingSchema_ = true;
    }
    return;
  }
  hasReportedMissingSchema_ = false;
  std::optional<ProfileInForce> inForce = ReadProfileInForce();
  if (!inForce) {
    say("the profile in force does not read; feedbackd stays as it is");
    return;
  }
  FollowingState remembered = ReadFollowingState(statePath_);
  FollowingStep step = Follow(remembered, *inForce, *current);
  // Remembered before feedbackd changes: an agent that ends in between still knows the owner's
  // profile when Hushwell hands back.
  if (step.next != remembered && !WriteFollowingState(statePath_, step.next)) {
    say("cannot store " + statePath_ + "; feedbackd stays as it is");
    return;
  }
  if (!step.write) {
    // Said only when something was taken over or handed back, so the journal shows each change.
    if (step.next != remembered) {
      say("feedbackd keeps " + *current +
          (inForce->feedbackProfile ? " (Hushwell profile " + std::to_string(inForce->profileId) + ")"
                                    : ", which the owner chose"));
    }
    return;
  }
  if (!feedbackd_.setString(FeedbackdProfileKey, *step.write)) {
    say("feedbackd refused the profile " + *step.write);
    (void)WriteFollowingState(statePath_, remembered);
    return;
  }
  say("feedbackd's profile is now " + *step.write +
      (inForce->feedbackProfile ? " (Hushwell profile " + std::to_string(inForce->profileId) + ")"
                                : " (the owner's own)"));
}
