#include "daemon/main/Daemon.h"

#include "daemon/engine/customSchedules.h"
#include "daemon/engine/scheduler.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/main/notifications.h"
#include "daemon/profiles/SilentSwitch.h"
#include "daemon/profiles/interruptedApplication.h"
#include "daemon/runtime/DaemonOutlets.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/daemonStartup.h"
#include "platform/Hardware.h"

Daemon::Daemon() {
  SetDaemonOutlets({[this](const std::string& name) { notifications.post(name); },
                    [this](const std::string& domain, const std::string& key) { preferences.post(domain, key); }});
  scheduleInfo::SetWakeUpArranger(
      [this](double date, int mode, const scheduleInfo& list) { power.ArrangeWakeUp(date, mode, list); });
  scheduler::SetBeforeExit([this] { power.BeforeDailyExit(); });
}

Daemon::~Daemon() {
  scheduler::SetBeforeExit({});
  scheduleInfo::SetWakeUpArranger({});
  SetDaemonOutlets({});
}

void Daemon::recoverFromInterruption() {
  RecoverInterruptedApplication();
  RemoveLeftoversOfInterruptedWrites();
}

int Daemon::runConsoleMode() {
  recoverFromInterruption();
  // The override makes the decision treat the app as disabled: the user's own settings return.
  scheduler::Instance().PerformAllActions("console", /*override=*/true, /*isManulModeApplicable=*/false,
                                          /*manualMode=*/false);
  UnfixSilentSwitch();
  return 0;
}

int Daemon::runDaemonMode() {
  recoverFromInterruption();
  configManager::SetSilentSwitchStatus(platform::ringerState());
  (void)CreateLogDir();
  subscriptions = RegisterNotification(notifications);
  InitializeCustomList();
  power.RegisterSource();
  // The periodic timer's first firing is due at once: the loop's first turn makes the first
  // decision. A failure inside a decision ends the loop and comes out of run() here.
  int status = loop.run();
  power.RemoveSource();
  return status;
}
