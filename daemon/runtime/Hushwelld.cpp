// Hushwelld: decides which sound profile is in force and applies it.
//
// With no argument it runs as the daemon that the launch service keeps alive. With any argument
// it makes a one-shot reset to the user's own settings, removes the ringer-switch bypass and ends.

#include "daemon/engine/scheduler.h"
#include "daemon/profiles/SilentSwitch.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/daemonStartup.h"
#include "daemon/runtime/logger.h"
#include "platform/Hardware.h"

namespace {

int runConsoleMode() {
  // The override makes the decision treat the app as disabled: the user's own settings return.
  scheduler::Instance().PerformAllActions("console", true, false, false);
  UnfixSilentSwitch();
  return 0;
}

int runDaemonMode() {
  configManager::SetSilentSwitchStatus(platform::ringerState());
  (void)CreateLogDir();
  // FIXME: notification registration, today's schedules and the power-managed event loop.
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  logger::initLogger("D");
  SetDefaultManualModeEndDateIfAbsent();
  // Any argument selects console mode; which one does not matter.
  if (argc > 1) {
    return runConsoleMode();
  }
  return runDaemonMode();
}
