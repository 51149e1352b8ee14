#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "handset/run/SimulatorState.h"

namespace platform {
class RunLoop;
class Timer;
}  // namespace platform

namespace handset {

class PowerService;

// The handset's sleep and wake. Going to sleep sends may-sleep, then will-sleep, each to every
// registered client, and waits for their acknowledgements: may-sleep's for half the
// acknowledgement timeout at most, will-sleep's until the whole timeout has passed; then the
// handset sleeps anyway. Asleep, the registered clients'
// processes are stopped (SIGSTOP), as a sleeping handset runs nothing. It wakes at the earliest
// requested power-up or when asked to: the clients are continued (SIGCONT), then get
// has-powered-on.
class SleepCycle {
 public:
  SleepCycle(platform::RunLoop& loop, PowerService& power, double acknowledgementTimeout);
  ~SleepCycle();
  SleepCycle(const SleepCycle&) = delete;
  SleepCycle& operator=(const SleepCycle&) = delete;

  // Starts going to sleep; false, with `refusal` saying why, when not awake.
  bool sleep(std::string& refusal);
  // Wakes a sleeping handset, or calls off a sleep under way; false when awake already.
  bool wake(const std::string& reason, std::string& report);
  // Continues every process stopped by the sleep; the handset stops with nothing left stopped.
  void continueStoppedClients();

  PowerState state() const { return state_; }

  // The sleep ended: asleep (with a report of the handshake), or called off.
  std::function<void(bool isAsleep, const std::string& report)> onSleepFinished;
  // The handset woke; the report says why.
  std::function<void(const std::string& report)> onWoken;
  std::function<void()> onChanged;

  // The power service reports a change: an acknowledgement or a new power-up.
  void powerServiceChanged();

 private:
  struct StoppedProcess {
    pid_t pid;
    int pidfd;
  };

  void checkAcknowledgements();
  void sendWillSleep();
  void fallAsleep(bool hasTimedOut);
  void stopClients();
  // Arms the timer of the earliest power-up; false when one is due but no timer could be armed.
  bool armPowerUp();
  void wakeForUnarmedPowerUp();
  std::string missingReport() const;
  void changed();

  platform::RunLoop& loop_;
  PowerService& power_;
  double timeout_;
  PowerState state_ = PowerState::Awake;
  std::uint32_t phase_ = 0;
  double sleepStart_ = 0;
  std::unique_ptr<platform::Timer> deadline_;
  std::unique_ptr<platform::Timer> powerUp_;
  std::vector<StoppedProcess> stopped_;
  int acknowledged_ = 0;
};

}  // namespace handset
