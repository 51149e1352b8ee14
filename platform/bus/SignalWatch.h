#pragma once

#include <functional>
#include <memory>

namespace platform {

class RunLoopCore;

// Turns a process signal (SIGINT, SIGTERM, ...) into a callback of a RunLoop, made by
// watchSignal. The signal is caught by a handler, not blocked, so programs started from this
// process begin with the usual signal mask and dispositions. One watch per signal at a time;
// destroying it restores the disposition it replaced.
class SignalWatch {
 public:
  struct State;

  // Signals that arrive close together may be reported by one call.
  static std::unique_ptr<SignalWatch> create(RunLoopCore& core, int signalNumber, std::function<void()> onSignal);

  explicit SignalWatch(std::unique_ptr<State> state);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // False when the signal cannot be caught or another watch holds it.
  bool isActive() const;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
