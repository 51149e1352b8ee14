#pragma once

// For tests: a database held locked by another process, as the handset's calendar may hold it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/sqlite/SqliteDatabase.h"

namespace platform {

// A child process that holds an exclusive lock on a database until it is released (or the test
// ends, or its watchdog fires).
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::alarm(60);
      ::close(ready[0]);
      ::close(release[1]);
      auto database = SqliteDatabase::open(path, SqliteOpenMode::ReadWriteCreate);
      char status = database && database->exec("begin exclusive") == SqliteResult::Ok ? 'L' : 'F';
      (void)!::write(ready[1], &status, 1);
      char ignored = 0;
      (void)!::read(release[0], &ignored, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    readyFd_ = ready[0];
    releaseFd_ = release[1];
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  ~LockHolder() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      release();
    }
    if (readyFd_ >= 0) {
      ::close(readyFd_);
    }
  }

  bool waitUntilLocked() {
    pollfd entry{readyFd_, POLLIN, 0};
    char status = 0;
    return pid_ > 0 && ::poll(&entry, 1, 30000) == 1 && ::read(readyFd_, &status, 1) == 1 && status == 'L';
  }

  void release() {
    if (releaseFd_ >= 0) {
      ::close(releaseFd_);
      releaseFd_ = -1;
    }
    if (pid_ > 0) {
      (void)::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_ = -1;
  int readyFd_ = -1;
  int releaseFd_ = -1;
};

}  // namespace platform
