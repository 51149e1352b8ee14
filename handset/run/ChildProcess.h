#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/bus/FdWatch.h"

namespace platform {
class RunLoop;
}  // namespace platform

namespace handset {

struct ChildSpec {
  // arguments[0] is the program's path; nothing is looked up and no shell is involved.
  std::vector<std::string> arguments;
  // The whole environment, "NAME=value" entries.
  std::vector<std::string> environment;
  // Standard output and error; -1 gives /dev/null. The descriptors stay the caller's.
  int outputFd = -1;
  int errorFd = -1;
};

// A program the simulator runs (the bus daemon, Hushwelld). It runs in a process group of its
// own, so Ctrl-C in the terminal reaches only `handset run`, which then stops its programs in
// order; and it is killed by the kernel if `handset run` itself dies, so nothing outlives the
// handset. The end of the process is watched through a pidfd, which reports only its exit: a
// process stopped with SIGSTOP is not taken for ended.
class ChildProcess {
 public:
  // Starts the program; none, with `failure` saying why, when it cannot be started.
  static std::unique_ptr<ChildProcess> start(const ChildSpec& launch, std::string& failure);
  // Ends the process if it still runs (SIGKILL) and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool hasEnded() const { return status_.has_value(); }
  // Reaps the process if it has ended meanwhile; whether it has.
  bool checkEnded() { return reap(); }
  // The wait status of the ended process.
  std::optional<int> status() const { return status_; }

  // Calls onEnded with the wait status from the loop once the process ended.
  void watchEnd(platform::RunLoop& loop, std::function<void(int status)> onEnded);
  bool sendSignal(int signalNumber);
  // Continues a stopped process and asks it to end (SIGTERM); kills it when it has not ended
  // within the grace period. Reaps it either way.
  void terminate(double graceSeconds);

 private:
  ChildProcess(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
  // Reaps the process when it has ended; true when it has.
  bool reap();
  bool waitUntilEnded(double seconds);

  pid_t pid_ = -1;
  int pidfd_ = -1;
  std::optional<int> status_;
  std::unique_ptr<platform::FdWatch> watch_;
  std::function<void(int)> onEnded_;
};

// "exit status N" or "signal N (NAME)" for a wait status.
std::string describeWaitStatus(int status);

}  // namespace handset
