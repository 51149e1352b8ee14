#pragma once

#include <memory>
#include <string>
#include <vector>

#include "handset/run/SimulatorState.h"

namespace platform {
class HandsetBus;
class RunLoop;
class SignalWatch;
}  // namespace platform

namespace handset {

class BusDaemon;
class LaunchService;
class PowerService;
class PreferenceLog;
class SimulatorControl;
class SleepCycle;

struct RunSettings {
  std::string root;
  std::string daemonProgram;
  double sleepTimeout = 30;
};

// A running simulated handset: its bus, power service, sleep and wake, launch service,
// preference log and control object, from start-up to the orderly stop on Ctrl-C, SIGTERM or
// `handset stop`. Reports what happens on standard output.
class HandsetRun {
 public:
  explicit HandsetRun(RunSettings settings);
  ~HandsetRun();
  HandsetRun(const HandsetRun&) = delete;
  HandsetRun& operator=(const HandsetRun&) = delete;

  // Runs until stopped; gives the exit status.
  int run();

 private:
  bool startUp(std::string& failure);
  bool startServices(std::string& failure);
  void watchStopSignals();
  void watchBusDaemon();
  void shutDown();
  void saveState();
  void say(const std::string& line);

  RunSettings settings_;
  SimulatorState state_;
  std::unique_ptr<BusDaemon> busDaemon_;
  std::unique_ptr<platform::RunLoop> loop_;
  std::unique_ptr<platform::HandsetBus> bus_;
  std::unique_ptr<PowerService> power_;
  std::unique_ptr<SleepCycle> sleep_;
  std::unique_ptr<SimulatorControl> control_;
  std::unique_ptr<PreferenceLog> preferences_;
  std::unique_ptr<LaunchService> launch_;
  std::vector<std::unique_ptr<platform::SignalWatch>> signals_;
  bool isStateWritten_ = false;
  int exitStatus_ = 0;
};

}  // namespace handset
