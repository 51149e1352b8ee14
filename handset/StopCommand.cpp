#include "handset/StopCommand.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "handset/HandsetDirectory.h"
#include "handset/RunLock.h"

namespace handset {
namespace {

constexpr const char* Usage = "handset stop DIR";
// Long enough for the daemon's grace period and the bus daemon's.
constexpr auto StopTimeout = std::chrono::seconds(30);

int report(const std::string& message) {
  std::cerr << "handset stop: " << message << "\n";
  return 1;
}

// Sends SIGTERM to the lock's holder through a pidfd taken while it holds the lock, so the
// signal cannot reach another process that took over the pid.
bool askToStop(pid_t pid) {
  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    return false;
  }
  bool isSent = runningHandsetPid() == pid && ::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0) == 0;
  ::close(pidfd);
  return isSent;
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
  if (!askToStop(*pid)) {
    return report("could not signal the handset's process " + std::to_string(*pid));
  }
  auto deadline = std::chrono::steady_clock::now() + StopTimeout;
  while (runningHandsetPid()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return report("the handset in " + *root + " (pid " + std::to_string(*pid) + ") has not stopped in time");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::cout << "handset stop: stopped the handset in " << *root << "\n";
  return 0;
}

}  // namespace handset
