#pragma once

#include <memory>
#include <string>

#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "platform/gio/GioThread.h"
#include "platform/gio/SessionNameWatch.h"
#include "platform/gio/SessionSettings.h"

// The session agent that makes feedbackd follow Hushwell: whenever the daemon announces a
// change of the profile in force, and when feedbackd comes onto the session bus, it reads what
// is in force from the handset's files and sets feedbackd's overall profile. It does nothing
// in between: no timer, no polling.
class FeedbackAgent {
 public:
  // feedbackd's settings and its name on the session bus.
  static constexpr const char* FeedbackdSchema = "org.sigxcpu.feedbackd";
  static constexpr const char* FeedbackdProfileKey = "profile";
  static constexpr const char* FeedbackdBusName = "org.sigxcpu.Feedback";

  FeedbackAgent(platform::RunLoop& loop, std::string statePath);

  // Brings feedbackd in line with the profile in force, as after any change.
  void CatchUp();

 private:
  void onFeedbackdOwnerChanged(bool isOwned);

  platform::RunLoop& loop_;
  std::string statePath_;
  bool hasReportedMissingSchema_ = false;
  platform::GioThread gio_;
  platform::SessionSettings feedbackd_{gio_, FeedbackdSchema};
  platform::HandsetBus handsetBus_{loop_};
  platform::SystemNotificationCenter notifications_{handsetBus_};
  std::unique_ptr<platform::BusSubscription> statusChanges_;
  std::unique_ptr<platform::SessionNameWatch> feedbackdWatch_;
};
