// Hushwelld: decides which sound profile is in force and applies it.
//
// With no argument it runs as the daemon that the launch service keeps alive. With any argument
// it makes a one-shot reset to the user's own settings, removes the ringer-switch bypass and ends.

#include <exception>

#include "daemon/engine/customSchedules.h"
#include "daemon/engine/scheduler.h"
#include "daemon/power/powerMgmt.h"
#include "daemon/profiles/SilentSwitch.h"
#include "daemon/profiles/interruptedApplication.h"
#include "daemon/runtime/DaemonOutlets.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/daemonStartup.h"
#include "daemon/runtime/logger.h"
#include "daemon/runtime/notifications.h"
#include "platform/Hardware.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/PreferenceNotice.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"

namespace {

// The daemon's connection to the rest of the handset.
struct Handset {
  platform::RunLoop loop;
  platform::HandsetBus bus{loop};
  platform::SystemNotificationCenter notifications{bus};
  platform::PreferenceNotice preferences{bus};

  Handset() {
    SetDaemonOutlets({[this](const std::string& name) { notifications.post(name); },
                      [this](const std::string& domain, const std::string& key) { preferences.post(domain, key); }});
  }
  ~Handset() { SetDaemonOutlets({}); }
};

// What a process ended in the middle of a write leaves behind, put right before anything is
// decided: the user's settings back in force, the temporary files of its writes gone.
void recoverFromInterruption() {
  RecoverInterruptedApplication();
  RemoveLeftoversOfInterruptedWrites();
}

int runConsoleMode() {
  Handset handset;
  recoverFromInterruption();
  // The override makes the decision treat the app as disabled: the user's own settings return.
  scheduler::Instance().PerformAllActions("console", true, false, false);
  UnfixSilentSwitch();
  return 0;
}

int runDaemonMode() {
  Handset handset;
  recoverFromInterruption();
  configManager::SetSilentSwitchStatus(platform::ringerState());
  (void)CreateLogDir();
  auto subscriptions = RegisterNotification(handset.notifications);
  InitializeCustomList();
  powerMgmt& power = powerMgmt::Instance();
  power.Attach(handset.loop, handset.bus);
  // Runs the event loop; the periodic timer's first firing makes the first decision at once.
  power.RegisterSource();
  power.RemoveSource();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  logger::initLogger(logger::ProcessLetter);
  SetDefaultManualModeEndDateIfAbsent();
  try {
    // Any argument selects console mode; which one does not matter.
    return argc > 1 ? runConsoleMode() : runDaemonMode();
  } catch (const std::exception&) {
    // A decision failed and was logged. Ending here lets the launch service start the daemon
    // afresh, with nothing of the abandoned decision held.
    return 1;
  }
}
