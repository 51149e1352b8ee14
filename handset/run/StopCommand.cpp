#include "handset/run/StopCommand.h"

#include <csignal>
#include <iostream>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "handset/run/HandsetDirectory.h"
#include "handset/run/RunLock.h"

namespace handset {
namespace {

constexpr const char* Usage = "handset stop DIR";
// Long enough for the daemon's grace period and the bus daemon's.
constexpr int StopTimeoutMilliseconds = 30000;

int report(const std::string& message) {
  std::cerr << "handset stop: " << message << "\n";
  return 1;
}

// Sends SIGTERM to the lock's holder through a pidfd taken while it holds the lock, so the
// signal cannot reach another process that took over the pid, then waits on that pidfd until
// the process has ended: its programs end before it does, so then nothing of the handset runs.
// Gives why it failed, or nothing.
std::string stopProcess(pid_t pid) {
  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    return "could not reach the handset's process " + std::to_string(pid);
  }
  std::string failure;
  if (runningHandsetPid() != pid || ::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0) != 0) {
    failure = "could not signal the handset's process " + std::to_string(pid);
  } else {
    pollfd ended{pidfd, POLLIN, 0};
    if (::poll(&ended, 1, StopTimeoutMilliseconds) <= 0) {
      failure = "the handset's process " + std::to_string(pid) + " has not stopped in time";
    }
  }
  ::close(pidfd);
  return failure;
}

}  // namespace

int stopCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() > 1) {
    return report(std::string("too many arguments; usage: ") + Usage);
  }
  std::string failure;
  auto root = findHandset(arguments, 0, Usage, failure);
  if (!root) {
    return report(failure);
  }
  auto pid = runningHandsetPid();
  if (!pid) {
    return report("the handset in " + *root + " is not running");
  }
  failure = stopProcess(*pid);
  if (!failure.empty()) {
    return report(failure);
  }
  std::cout << "handset stop: stopped the handset in " << *root << "\n";
  return 0;
}

}  // namespace handset
