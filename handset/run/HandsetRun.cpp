/*
 * Drives one handset run. startUp starts the bus daemon, connects to it, publishes the power,
 * sleep, control and preference services, and then launches Hushwelld; run spins the loop until a
 * stop signal or the end of the bus daemon stops it. Callbacks set here wire the services
 * together: power changes feed the sleep cycle, the sleep state holds or releases the launch
 * service, and every change goes through saveState, which writes the state file only when the
 * state differs. shutDown tears everything down in dependency order and removes the state file;
 * run and the destructor both call it.
 */
#include "handset/run/HandsetRun.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "handset/run/BusDaemon.h"
#include "handset/run/ClockShift.h"
#include "handset/run/LaunchService.h"
#include "handset/run/PowerService.h"
#include "handset/run/PreferenceLog.h"
#include "handset/run/SimulatorControl.h"
#include "handset/run/SleepCycle.h"
#include "platform/Clock.h"
#include "platform/ProcessArguments.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"

namespace handset {

HandsetRun::HandsetRun(RunSettings settings) : settings_(std::move(settings)) {}

// Covers a HandsetRun destroyed before run finished; after run, shutDown finds everything already
// cleared and does nothing.
HandsetRun::~HandsetRun() { shutDown(); }

void HandsetRun::say(const std::string& line) {
  std::printf("[%s] %s\n", platform::formatLocalTime(platform::now()).c_str(), line.c_str());
  std::fflush(stdout);
}

int HandsetRun::run() {
  std::string failure;
  if (!startUp(failure)) {
    std::fprintf(stderr, "handset run: %s\n", failure.c_str());
    // Undoes whatever part of startUp succeeded, for example a bus daemon that was started but
    // could not be connected to.
    shutDown();
    return 1;
  }
  say("the handset in " + settings_.root + " is running; stop it with Ctrl-C or: handset stop " + settings_.root);
  (void)loop_->run();
  shutDown();
  // 0 after a stop signal, 1 when the bus daemon ended by itself.
  return exitStatus_;
}

bool HandsetRun::startUp(std::string& failure) {
  // The clock shift is measured once, so a run under faketime records how far its clock is from
  // the machine's.
  state_.runPid = ::getpid();
  state_.startedAt = platform::now();
  state_.clockShift = observedClockShift();
  state_.sleepTimeout = settings_.sleepTimeout;
  // Stop signals are caught from the first moment: one that comes while the handset starts takes
  // effect once it has started, and then stops everything in order.
  loop_ = std::make_unique<platform::RunLoop>();
  watchStopSignals();
  busDaemon_ = BusDaemon::start(failure);
  if (!busDaemon_) {
    return false;
  }
  state_.busAddress = busDaemon_->address();
  state_.busPid = busDaemon_->process().pid();
  // This process and every program it starts talk on the handset's own bus.
  (void)::setenv("DBUS_SYSTEM_BUS_ADDRESS", state_.busAddress.c_str(), 1);
  bus_ = std::make_unique<platform::HandsetBus>(*loop_);
  if (!bus_->isConnected()) {
    failure = "could not connect to the handset bus at " + state_.busAddress;
    return false;
  }
  if (!startServices(failure)) {
    return false;
  }
  watchBusDaemon();
  launch_ = std::make_unique<LaunchService>(*loop_, settings_.daemonProgram, platform::environmentWith({}));
  launch_->onReport = [this](const std::string& line) { say(line); };
  // Each start and end of the daemon changes its pid and start count, which saveState records.
  launch_->onChanged = [this] { saveState(); };
  if (!launch_->start(failure)) {
    return false;
  }
  // The launch already saved through onChanged; this call writes again only if something changed
  // since then, or if that write failed.
  saveState();
  return true;
}

bool HandsetRun::startServices(std::string& failure) {
  power_ = std::make_unique<PowerService>(*bus_);
  sleep_ = std::make_unique<SleepCycle>(*loop_, *power_, settings_.sleepTimeout);
  power_->onChanged = [this] {
    sleep_->powerServiceChanged();
    saveState();
  };
  sleep_->onChanged = [this] {
    // launch_ is still null while the services start, because it is created after them; asleep
    // holds Hushwelld's restarts, and awake releases them.
    if (launch_) {
      launch_->setHeld(sleep_->state() == PowerState::Asleep);
    }
    saveState();
  };
  sleep_->onSleepFinished = [this](bool isAsleep, const std::string& report) {
    say(report);
    // The outcome goes both to standard output and, as a signal, to a `handset sleep` command that
    // is waiting for it.
    control_->announceSleepFinished(isAsleep, report);
  };
  sleep_->onWoken = [this](const std::string& report) { say(report); };
  // On failure, text holds the refusal reason; on success it is replaced by the reply sent back to
  // the caller.
  auto onSleep = [this](std::string& text) {
    if (!sleep_->sleep(text)) {
      return false;
    }
    text = "going to sleep";
    say("going to sleep: may-sleep and will-sleep to " + std::to_string(power_->clients().size()) + " client(s)");
    return true;
  };
  auto onWake = [this](std::string& text) { return sleep_->wake("handset wake", text); };
  control_ = std::make_unique<SimulatorControl>(*bus_, onSleep, onWake);
  preferences_ = std::make_unique<PreferenceLog>(*bus_);
  if (!preferences_->isActive()) {
    failure = "could not observe the preference notices on the handset bus";
    return false;
  }
  // Short-circuit: the control object is published only when the power service published.
  return power_->publish(failure) && control_->publish(failure);
}

void HandsetRun::watchStopSignals() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    // Each signal only stops the loop; the orderly teardown happens in run once loop_->run
    // returns.
    signals_.push_back(loop_->watchSignal(signalNumber, [this] { loop_->stop(); }));
  }
}

void HandsetRun::watchBusDaemon() {
  // Without its bus the handset cannot go on.
  busDaemon_->process().watchEnd(*loop_, [this](int status) {
    say("the handset bus ended (" + describeWaitStatus(status) + "); stopping the handset");
    exitStatus_ = 1;
    loop_->stop();
  });
}

void HandsetRun::saveState() {
  // Nothing is written until both the power service and the sleep cycle exist, because the state
  // needs their readings.
  if (!sleep_ || !power_) {
    return;
  }
  SimulatorState next = state_;
  next.daemonPid = launch_ ? launch_->daemonPid() : std::nullopt;
  next.daemonStarts = launch_ ? launch_->starts() : 0;
  next.power = sleep_->state();
  next.pendingPowerUps = power_->pendingPowerUps(platform::now());
  next.powerClients = power_->clientRecords();
  // Compared with the last written state, so notices that change nothing skip the write; a failed
  // write leaves isStateWritten_ false, and the next call tries again.
  if (isStateWritten_ && next == state_) {
    return;
  }
  state_ = next;
  isStateWritten_ = writeSimulatorState(state_);
}

void HandsetRun::shutDown() {
  // Taken before teardown clears busDaemon_; it keeps back the stopped message when start-up got
  // no bus or shutDown has already run.
  bool wasRunning = busDaemon_ != nullptr;
  // The daemon first, while the bus still carries what it says on the way out; then the
  // processes a sleep stopped, so nothing stays stopped after the handset is gone.
  if (launch_) {
    launch_->stop();
    launch_.reset();
  }
  if (sleep_) {
    sleep_->continueStoppedClients();
  }
  // Signal watches and services go before the bus they use, and the bus goes before its daemon and
  // the loop.
  signals_.clear();
  control_.reset();
  preferences_.reset();
  sleep_.reset();
  power_.reset();
  bus_.reset();
  if (busDaemon_) {
    busDaemon_->stop();
    busDaemon_.reset();
  }
  loop_.reset();
  if (isStateWritten_) {
    removeSimulatorState();
    isStateWritten_ = false;
  }
  if (wasRunning) {
    say("the handset in " + settings_.root + " has stopped");
  }
}

}  // namespace handset
