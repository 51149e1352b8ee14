#include "handset/run/SleepCycle.h"

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

#include "handset/run/PowerService.h"
#include "platform/Clock.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "platform/bus/RunLoop.h"

namespace handset {
namespace {

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", value);
  return text;
}

}  // namespace

SleepCycle::SleepCycle(platform::RunLoop& loop, PowerService& power, double acknowledgementTimeout)
    : loop_(loop), power_(power), timeout_(acknowledgementTimeout) {}

SleepCycle::~SleepCycle() { continueStoppedClients(); }

bool SleepCycle::sleep(std::string& refusal) {
  if (state_ != PowerState::Awake) {
    refusal = "the handset is " + powerStateName(state_) + " already";
    return false;
  }
  double start = platform::now();
  // Half the timeout for may-sleep: will-sleep, which the clients need to prepare for sleep,
  // goes out to all of them even when one never answers, and a client that never answers
  // delays sleep by the whole timeout at most.
  auto deadline = loop_.addOneShotTimer(start + timeout_ / 2, [this] { sendWillSleep(); });
  // Without the deadline one silent client would keep the handset going to sleep for good.
  if (!deadline) {
    refusal = "could not arm the acknowledgement deadline";
    return false;
  }
  deadline_ = std::move(deadline);
  state_ = PowerState::GoingToSleep;
  acknowledged_ = 0;
  sleepStart_ = start;
  power_.dropPowerUpsUntil(sleepStart_);
  phase_ = platform::kIOMessageCanSystemSleep;
  (void)power_.sendMessage(phase_, true);
  changed();
  checkAcknowledgements();
  return true;
}

void SleepCycle::sendWillSleep() {
  deadline_ = loop_.addOneShotTimer(sleepStart_ + timeout_, [this] { fallAsleep(true); });
  if (!deadline_) {
    std::string report;
    (void)wake("could not arm the sleep deadline", report);
    return;
  }
  phase_ = platform::kIOMessageSystemWillSleep;
  (void)power_.sendMessage(phase_, true);
  acknowledged_ = static_cast<int>(power_.missingAcknowledgements().size());
  checkAcknowledgements();
}

void SleepCycle::powerServiceChanged() {
  if (state_ == PowerState::GoingToSleep) {
    checkAcknowledgements();
  } else if (state_ == PowerState::Asleep && !armPowerUp()) {
    wakeForUnarmedPowerUp();
  }
}

void SleepCycle::checkAcknowledgements() {
  if (state_ != PowerState::GoingToSleep || !power_.missingAcknowledgements().empty()) {
    return;
  }
  if (phase_ == platform::kIOMessageCanSystemSleep) {
    sendWillSleep();
    return;
  }
  fallAsleep(false);
}

std::string SleepCycle::missingReport() const {
  std::string report;
  for (const std::string& busName : power_.missingAcknowledgements()) {
    auto client = power_.clients().find(busName);
    report += (report.empty() ? "" : ", ") + std::string("pid ") +
              (client != power_.clients().end() ? std::to_string(client->second) : "?") + " (" + busName + ")";
  }
  return report;
}

void SleepCycle::fallAsleep(bool hasTimedOut) {
  std::string report;
  if (hasTimedOut) {
    report = "no acknowledgement within " + seconds(timeout_) + " from " + missingReport() + "; asleep anyway";
  } else {
    report = "asleep; " + std::to_string(acknowledged_) + " client(s) acknowledged";
  }
  deadline_.reset();
  power_.stopAwaiting();
  state_ = PowerState::Asleep;
  stopClients();
  bool isPowerUpArmed = armPowerUp();
  auto next = power_.earliestPowerUpAfter(sleepStart_);
  report += next ? "; wakes at " + platform::formatLocalTime(*next) : "; sleeps until handset wake";
  changed();
  if (onSleepFinished) {
    onSleepFinished(true, report);
  }
  if (!isPowerUpArmed) {
    wakeForUnarmedPowerUp();
  }
}

void SleepCycle::stopClients() {
  for (const auto& [busName, pid] : power_.clients()) {
    if (pid <= 1 || pid == ::getpid()) {
      continue;
    }
    // A pidfd pins the process: the continue at waking reaches this process and no other that
    // might have taken its pid meanwhile.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
      continue;
    }
    if (::syscall(SYS_pidfd_send_signal, pidfd, SIGSTOP, nullptr, 0) == 0) {
      stopped_.push_back({pid, pidfd});
    } else {
      ::close(pidfd);
    }
  }
}

void SleepCycle::continueStoppedClients() {
  for (const StoppedProcess& process : stopped_) {
    (void)::syscall(SYS_pidfd_send_signal, process.pidfd, SIGCONT, nullptr, 0);
    ::close(process.pidfd);
  }
  stopped_.clear();
}

bool SleepCycle::armPowerUp() {
  // From the start of going to sleep: a power-up that fell due while the clients were still
  // answering wakes the handset at once, rather than being slept through.
  auto next = power_.earliestPowerUpAfter(sleepStart_);
  if (!next) {
    powerUp_.reset();
    return true;
  }
  powerUp_ = loop_.addOneShotTimer(*next, [this, next] {
    std::string report;
    (void)wake("power-up requested for " + platform::formatLocalTime(*next), report);
  });
  return powerUp_ != nullptr;
}

void SleepCycle::wakeForUnarmedPowerUp() {
  // Waking early keeps the requested power-up; sleeping on would miss it for good.
  auto next = power_.earliestPowerUpAfter(sleepStart_);
  std::string report;
  (void)wake("could not arm the power-up for " + (next ? platform::formatLocalTime(*next) : std::string("later")),
             report);
}

bool SleepCycle::wake(const std::string& reason, std::string& report) {
  if (state_ == PowerState::Awake) {
    report = "the handset is awake already";
    return false;
  }
  bool wasAsleep = state_ == PowerState::Asleep;
  deadline_.reset();
  powerUp_.reset();
  power_.stopAwaiting();
  continueStoppedClients();
  state_ = PowerState::Awake;
  // The continued clients find has-powered-on waiting for them.
  (void)power_.sendMessage(platform::kIOMessageSystemHasPoweredOn, false);
  power_.dropPowerUpsUntil(platform::now());
  report = (wasAsleep ? "awake: " : "sleep called off: ") + reason;
  changed();
  if (!wasAsleep && onSleepFinished) {
    onSleepFinished(false, report);
  }
  if (onWoken) {
    onWoken(report);
  }
  return true;
}

void SleepCycle::changed() {
  if (onChanged) {
    onChanged();
  }
}

}  // namespace handset
