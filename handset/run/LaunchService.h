#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "handset/run/ChildProcess.h"

namespace platform {
class RunLoop;
class Timer;
}  // namespace platform

namespace handset {

// The handset's launch service: keeps Hushwelld running. It starts the daemon, and starts it
// again one second after it ends, whatever the reason: the daemon ends itself for its daily
// renewal and after a failed decision, and relies on this. Each start and end goes to the launch
// log with the exit status. While the handset sleeps nothing is started; a restart that falls
// due then waits for the handset to wake.
class LaunchService {
 public:
  // The daemon runs with this environment; its output is appended to its output file.
  LaunchService(platform::RunLoop& loop, std::string program, std::vector<std::string> environment);
  ~LaunchService();
  LaunchService(const LaunchService&) = delete;
  LaunchService& operator=(const LaunchService&) = delete;

  // The first start; false, with `failure` saying why, when the daemon cannot be started.
  bool start(std::string& failure);
  // Holds restarts while the handset sleeps.
  void setHeld(bool isHeld);
  // Ends the daemon for good (no restart).
  void stop();

  std::optional<pid_t> daemonPid() const;
  int starts() const { return starts_; }

  std::function<void(const std::string& line)> onReport;
  std::function<void()> onChanged;

 private:
  bool launch(std::string& failure);
  void ended(int status);
  void restart();
  // Restarts the daemon after the delay; says so in the log when no timer could be armed.
  void scheduleRestart();
  void report(const std::string& line);

  platform::RunLoop& loop_;
  std::string program_;
  std::vector<std::string> environment_;
  std::unique_ptr<ChildProcess> daemon_;
  std::unique_ptr<platform::Timer> restartTimer_;
  bool isHeld_ = false;
  bool isRestartDue_ = false;
  bool isStopped_ = false;
  int starts_ = 0;
};

}  // namespace handset
