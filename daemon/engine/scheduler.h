#pragma once

#include <mutex>
#include <optional>
#include <string>

// The daemon's decision: which profile is in force now and which schedule is the reason.
class scheduler {
 public:
  static scheduler& Instance();

  void PerformAllActions(const std::string& reason, bool override, bool isManulModeApplicable, bool manualMode,
                         std::optional<double> manualModeDate = std::nullopt);
  void Run(const std::string& reason, bool overide);
  bool UpdateSettings(bool override);

 private:
  scheduler();

  std::mutex completeLock;
  double appStartTime = 0;
};
