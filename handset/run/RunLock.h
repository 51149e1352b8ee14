#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace handset {

// The lock that `handset run` holds on its handset for as long as it runs: a POSIX record lock
// on "/private/var/run/handset/run.lock". The kernel drops it when the process ends however it
// ends, so a lock left behind by a crash never counts, and other commands learn the holder's pid
// from the kernel rather than from a file that may be stale.
inline constexpr const char* RunLockFilePath = "/private/var/run/handset/run.lock";

class RunLock {
 public:
  // Takes the lock of the handset under the current root. None when another process holds it
  // (its pid goes to `holder`) or the lock file cannot be opened (`failure` says why).
  static std::optional<RunLock> acquire(std::optional<pid_t>& holder, std::string& failure);

  RunLock(RunLock&& other) noexcept;
  RunLock& operator=(RunLock&&) = delete;
  RunLock(const RunLock&) = delete;
  // Releases the lock.
  ~RunLock();

 private:
  explicit RunLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The pid of the `handset run` that holds the lock of the handset under the current root; none
// when no process holds it. Never call it in the process that holds the lock: closing any
// descriptor of the lock file drops a POSIX lock.
std::optional<pid_t> runningHandsetPid();

}  // namespace handset
