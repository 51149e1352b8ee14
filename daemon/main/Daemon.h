#pragma once

#include <memory>
#include <vector>

#include "daemon/power/powerMgmt.h"
#include "platform/bus/BusSubscription.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/PreferenceNotice.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"

// Everything a running Hushwelld holds, made in the order the members stand and let go of in
// the reverse order. Making it connects the daemon's parts to one another (what the decision
// posts and tells goes out on this bus; the event lists' wake-ups and the daily exit go to this
// power manager); destroying it disconnects them, so no part can reach one that is gone.
class Daemon {
 public:
  Daemon();
  ~Daemon();
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  // The one-shot reset to the user's own settings, with the ringer-switch bypass removed.
  int runConsoleMode();
  // Start-up, then the event loop until it is stopped; the status the loop was stopped with
  // (non-zero when the daemon could not go on).
  int runDaemonMode();

 private:
  // What a process ended in the middle of a write left behind is put right before anything is
  // decided: the user's settings back in force, the temporary files of its writes gone.
  void recoverFromInterruption();

  platform::RunLoop loop;
  platform::HandsetBus bus{loop};
  platform::SystemNotificationCenter notifications{bus};
  platform::PreferenceNotice preferences{bus};
  // The power client, the periodic timer and the wake-up timers.
  powerMgmt power{loop, bus};
  std::vector<std::unique_ptr<platform::BusSubscription>> subscriptions;
};
