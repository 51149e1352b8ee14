// Hushwelld: decides which sound profile is in force and applies it.
//
// With no argument it runs as the daemon that the launch service keeps alive. With any argument
// it makes a one-shot reset to the user's own settings, removes the ringer-switch bypass and ends.

#include <exception>

#include "daemon/main/Daemon.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/daemonStartup.h"
#include "daemon/runtime/logger.h"

int main(int argc, char** argv) {
  logger::initLogger(logger::ProcessLetter);
  configManager::Load();
  SetDefaultManualModeEndDateIfAbsent();
  try {
    Daemon daemon;
    // Any argument selects console mode; which one does not matter.
    return argc > 1 ? daemon.runConsoleMode() : daemon.runDaemonMode();
  } catch (const std::exception&) {
    // A decision failed and was logged. Ending here lets the launch service start the daemon
    // afresh, with nothing of the abandoned decision held.
    return 1;
  }
}
