#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/TempDirectory.h"

namespace handset {
class ChildProcess;
}
namespace platform {
class TestBus;
class TestProcess;
}  // namespace platform

namespace e2e {

class SimulatedHandset;

// A phone owner's desktop session for the feedbackd agent's tests: a private bus daemon as the
// session bus, GSettings in a key file of a temporary home, the real feedbackd from the Debian
// package, and the agent itself on a simulated handset. Everything is stopped on destruction.
class FeedbackSession {
 public:
  static constexpr const char* FeedbackdProgram = "/usr/libexec/feedbackd";
  static bool isFeedbackdInstalled();

  FeedbackSession();
  ~FeedbackSession();
  FeedbackSession(const FeedbackSession&) = delete;
  FeedbackSession& operator=(const FeedbackSession&) = delete;

  bool isRunning() const;
  // The session's environment entries ("NAME=value").
  std::vector<std::string> environment() const;

  // Starts feedbackd and waits until it answers on the bus; whether it does.
  bool startFeedbackd();
  // feedbackd's setting (gsettings get), and its D-Bus property Profile; empty when unknown.
  std::string profileSetting() const;
  std::string profileProperty() const;
  // The owner changes feedbackd's profile by hand, as the quick toggle of a phone's shell does.
  bool setProfileByHand(const std::string& profile) const;
  // Waits until both the setting and feedbackd's property read the profile.
  bool waitForProfile(const std::string& profile) const;

  // Starts the agent on the handset with the session's environment and the extra entries.
  bool startAgent(const SimulatedHandset& phone, const std::vector<std::string>& extraEnvironment = {});
  bool isAgentRunning();
  // Asks the agent to end (SIGTERM) and gives its wait status; none when it did not end.
  std::optional<int> stopAgent();
  // What the agent said so far; waits until it said the text.
  std::string agentOutput() const;
  bool waitForAgentToSay(const std::string& text) const;

  const std::string& directory() const { return directory_.path(); }

 private:
  platform::TempDirectory directory_{"hushwell-session"};
  std::unique_ptr<platform::TestBus> bus_;
  std::unique_ptr<platform::TestProcess> feedbackd_;
  std::unique_ptr<handset::ChildProcess> agent_;
};

}  // namespace e2e
