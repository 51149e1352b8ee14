#pragma once

#include <functional>
#include <memory>

namespace platform {

class RunLoopCore;

// Whether a timer brings the system out of suspend when it falls due. Waking needs a privilege
// (CAP_WAKE_ALARM); without it the timer still fires, just not during suspend.
enum class TimerWakesSystem { No, Yes };

// A timer of a RunLoop, made by addRepeatingTimer or addOneShotTimer. Its dates are wall-clock
// times on the scale of platform::now(). Destroying it removes it from the loop, which is also
// allowed from inside its own callback.
class Timer {
 public:
  struct State;

  // Fires first at firingDate, then every interval seconds when the interval is positive. A
  // firing that falls in the past fires at once; firings missed while the process could not
  // run are not made up, the next one falls on the schedule again. None when the timer could not
  // be armed (the loop could not be made, or had no descriptor left for its clock): a timer that
  // never fires would let its caller wait for good.
  static std::unique_ptr<Timer> create(RunLoopCore& core, double firingDate, double interval, TimerWakesSystem wakes,
                                       std::function<void()> onFire);

  explicit Timer(std::unique_ptr<State> state);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Stops the timer for good.
  void cancel();
  // Whether the timer will fire again: false once a one-shot timer fired or any timer was cancelled.
  bool isPending() const;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
