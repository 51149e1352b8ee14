#include "daemon/engine/scheduler.h"

#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "shared/Ids.h"

scheduler& scheduler::Instance() {
  static scheduler* instance = new scheduler;
  return *instance;
}

scheduler::scheduler() : appStartTime(platform::now()) {}

void scheduler::PerformAllActions(const std::string& reason, bool override, bool isManulModeApplicable,
                                  bool manualMode, std::optional<double> manualModeDate) {
  std::lock_guard<std::mutex> guard(completeLock);
  logger::Log(reason, logger::Info);
  Run(reason, override);
  logger::Log("done PerformAllActions", logger::Info);
}

void scheduler::Run(const std::string& reason, bool overide) { (void)UpdateSettings(overide); }

// FIXME: only the disabled-app path exists so far; the decision proper comes with the event lists.
bool scheduler::UpdateSettings(bool override) {
  return true;
}
