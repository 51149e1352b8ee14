#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

// The daemon's decision: which profile should be in force now and which schedule is the reason.
// Every stimulus of the daemon ends in one PerformAllActions, serialised by completeLock.
class scheduler {
 public:
  static scheduler& Instance();

  // Optionally switches manual mode (with its end date), decides, and unless overridden has the
  // event lists arrange their next wake-ups. A failure inside is logged and passed on.
  void PerformAllActions(const std::string& reason, bool override, bool isManulModeApplicable, bool manualMode,
                         std::optional<double> manualModeDate = std::nullopt);
  void Run(const std::string& reason, bool overide);
  // The decision itself; always true.
  bool UpdateSettings(bool override);
  // Brings the calendar list up to date.
  void SyncWithExternalSystem();
  // Ends the process at the first decision on a later day than the start, so that the launch
  // service starts the daemon afresh with that day's lists.
  void KillItIfRequired();
  // Whether the daily self-exit is due: now lies on a later local day than the start.
  bool IsDailyExitDue() const;
  // The same for a given start and now. The day begins at the local midnight, as the calendar
  // has it, also where daylight saving moves or skips it.
  static bool IsDailyExitDue(double startTime, double now);

  double AppStartTime() const { return appStartTime; }
  // Runs just before the daily self-exit; the power manager removes its sources here.
  static void SetBeforeExit(std::function<void()> handler);

 private:
  scheduler();

  std::mutex completeLock;
  double appStartTime = 0;
};
