/*
 * Implements the run lock with fcntl record locks on one file under the handset root. acquire
 * opens or creates the file and takes a non-blocking write lock. runningHandsetPid only asks the
 * kernel which process holds a conflicting lock. RunLock owns the descriptor, and the lock lasts
 * until it is closed.
 */
#include "handset/run/RunLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/HandsetRoot.h"

namespace handset {
namespace {

struct flock wholeFileWriteLock() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  // A length of 0 covers the file from its start to its end, however far it grows.
  lock.l_len = 0;
  return lock;
}

// The pid of the process holding a lock that conflicts with a write lock; none when unlocked.
std::optional<pid_t> lockHolder(int fd) {
  struct flock lock = wholeFileWriteLock();
  // F_GETLK rewrites the struct with the conflicting lock, or sets l_type to F_UNLCK when none
  // would conflict; the caller's own locks never conflict.
  if (::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) {
    return std::nullopt;
  }
  return lock.l_pid;
}

}  // namespace

std::optional<RunLock> RunLock::acquire(std::optional<pid_t>& holder, std::string& failure) {
  std::string path = platform::handsetPath(RunLockFilePath);
  // O_NOFOLLOW: a link planted at the lock's place is refused rather than followed.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    failure = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct flock lock = wholeFileWriteLock();
  // F_SETLK does not wait: a lock that is held fails at once with EACCES or EAGAIN.
  if (::fcntl(fd, F_SETLK, &lock) != 0) {
    int error = errno;
    holder = lockHolder(fd);
    ::close(fd);
    // When the lock is held and its holder is found, failure stays unset and the caller names the
    // holder. When the holder let go between the two calls, failure asks for another try.
    if (error != EACCES && error != EAGAIN) {
      failure = "cannot lock " + path + ": " + std::strerror(error);
    } else if (!holder) {
      failure = "the lock on " + path + " was held a moment ago; try again";
    }
    return std::nullopt;
  }
  return RunLock(fd);
}

// The moved-from object gets -1, so only one destructor closes the descriptor.
RunLock::RunLock(RunLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

RunLock::~RunLock() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

std::optional<pid_t> runningHandsetPid() {
  std::string path = platform::handsetPath(RunLockFilePath);
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  std::optional<pid_t> holder = lockHolder(fd);
  ::close(fd);
  return holder;
}

}  // namespace handset
