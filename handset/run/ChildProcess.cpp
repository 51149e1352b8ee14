/*
 * Starts a program in a child process and tracks its end. start prepares argv and envp, forks, and
 * in the child moves into a new process group, arranges to be killed when the parent dies and
 * wires the standard descriptors before execve; the parent then opens a pidfd for the child. reap
 * stores the wait status once, and hasEnded, watchEnd, sendSignal, terminate and the destructor
 * all check that stored status. The run loop can report the end through watchEnd, or a caller can
 * end the child with terminate; the destructor kills and reaps whatever is still running.
 */
#include "handset/run/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ProcessArguments.h"
#include "platform/bus/FdWatch.h"
#include "platform/bus/RunLoop.h"

namespace handset {
namespace {

// pidfd_open through syscall, with no flags.
int pidfdOpen(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// Runs in the child between fork and exec: system calls only.
[[noreturn]] void becomeProgram(pid_t parent, int outputFd, int errorFd, char* const* argv, char* const* envp) {
  (void)::setpgid(0, 0);
  (void)::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl ran, the death signal would never arrive, so the child gives
  // up with 127 instead of running unowned.
  if (::getppid() != parent) {
    ::_exit(127);
  }
  // The child inherits the parent's signal mask, and execve keeps it. The mask is cleared so the
  // program can receive signals the parent blocks.
  sigset_t nothing;
  sigemptyset(&nothing);
  (void)::sigprocmask(SIG_SETMASK, &nothing, nullptr);
  int devNull = ::open("/dev/null", O_RDWR);
  // Standard input is always /dev/null. Output and error use the caller's descriptors, or
  // /dev/null where they are -1. Any failure exits with 127, as a failed execve does.
  if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0 ||
      ::dup2(outputFd >= 0 ? outputFd : devNull, STDOUT_FILENO) < 0 ||
      ::dup2(errorFd >= 0 ? errorFd : devNull, STDERR_FILENO) < 0) {
    ::_exit(127);
  }
  ::execve(argv[0], argv, envp);
  ::_exit(127);
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const ChildSpec& launch, std::string& failure) {
  // An unrunnable path is caught here with a clear message, before any fork.
  if (launch.arguments.empty() || ::access(launch.arguments[0].c_str(), X_OK) != 0) {
    failure = "cannot run " + (launch.arguments.empty() ? std::string("nothing") : launch.arguments[0]);
    return nullptr;
  }
  // Everything the child needs is made before fork.
  std::vector<std::string> argumentTexts = launch.arguments;
  // The copies must outlive the fork: argv and envp point into these strings. They are built in
  // the parent because the child may only make system calls.
  std::vector<std::string> environmentTexts = launch.environment;
  std::vector<char*> argv = platform::execPointers(argumentTexts);
  std::vector<char*> envp = platform::execPointers(environmentTexts);
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) {
    becomeProgram(parent, launch.outputFd, launch.errorFd, argv.data(), envp.data());
  }
  if (pid < 0) {
    failure = std::string("cannot start ") + launch.arguments[0] + ": " + std::strerror(errno);
    return nullptr;
  }
  (void)::setpgid(pid, pid);
  int pidfd = pidfdOpen(pid);
  // Without a pidfd the end cannot be watched, so the child is killed and reaped at once, leaving
  // no zombie.
  if (pidfd < 0) {
    failure = std::string("cannot watch ") + launch.arguments[0] + ": " + std::strerror(errno);
    (void)::kill(pid, SIGKILL);
    (void)::waitpid(pid, nullptr, 0);
    return nullptr;
  }
  (void)::fcntl(pidfd, F_SETFD, FD_CLOEXEC);
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, pidfd));
}

// The watch is stopped first so its callback cannot fire on a destroyed object. A running child is
// killed and waited for, retrying on EINTR.
ChildProcess::~ChildProcess() {
  watch_.reset();
  if (!hasEnded()) {
    (void)::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(pidfd_);
}

// A non-blocking waitpid. The status is stored only once the child has actually ended, so later
// calls return true without waiting again.
bool ChildProcess::reap() {
  if (hasEnded()) {
    return true;
  }
  int status = 0;
  pid_t ended = ::waitpid(pid_, &status, WNOHANG);
  if (ended == pid_) {
    status_ = status;
    return true;
  }
  return false;
}

// Calling watchEnd again replaces the stored callback and the watch.
void ChildProcess::watchEnd(platform::RunLoop& loop, std::function<void(int status)> onEnded) {
  onEnded_ = std::move(onEnded);
  // The pidfd turns readable once the process has exited, never when it is merely stopped.
  watch_ = loop.watchReadable(pidfd_, [this] {
    // Stopping the watch destroys this callback: everything it needs is copied out first, and
    // the caller's callback may destroy this object, so nothing of it is touched afterwards.
    ChildProcess* self = this;
    // The pidfd may report readable before waitpid can reap, so a false reap only waits for the
    // next wake-up.
    if (!self->reap()) {
      return;
    }
    auto onEnded = std::move(self->onEnded_);
    int status = *self->status_;
    self->watch_.reset();
    onEnded(status);
  });
}

// Signals go through the pidfd, so they reach this child even if its pid number has been reused.
// After the child is reaped, no signal is sent and the result is false.
bool ChildProcess::sendSignal(int signalNumber) {
  return !hasEnded() && ::syscall(SYS_pidfd_send_signal, pidfd_, signalNumber, nullptr, 0) == 0;
}

bool ChildProcess::waitUntilEnded(double seconds) {
  // The grace period is cut to whole milliseconds: 2.5 seconds gives a 2500 ms deadline.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (!reap()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    // poll sleeps until the pidfd turns readable or the time left runs out. Its result is ignored
    // because the loop checks with reap again.
    pollfd ended{pidfd_, POLLIN, 0};
    (void)::poll(&ended, 1, static_cast<int>(left.count()));
  }
  return true;
}

void ChildProcess::terminate(double graceSeconds) {
  // Stopping the watch means an ending caused by terminate never calls the watchEnd callback.
  watch_.reset();
  if (reap()) {
    return;
  }
  // A stopped process acts on SIGTERM only once it is continued.
  (void)sendSignal(SIGCONT);
  (void)sendSignal(SIGTERM);
  // After the grace period, SIGKILL is sent and a blocking waitpid stores the status, so the child
  // is always reaped when terminate returns.
  if (!waitUntilEnded(graceSeconds)) {
    (void)sendSignal(SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
  }
}

// Statuses that are neither an exit nor a signal, such as a stop, are shown as the raw number.
std::string describeWaitStatus(int status) {
  if (WIFEXITED(status)) {
    return "exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    const char* name = ::strsignal(WTERMSIG(status));
    return "signal " + std::to_string(WTERMSIG(status)) + " (" + (name != nullptr ? name : "unknown") + ")";
  }
  return "wait status " + std::to_string(status);
}

}  // namespace handset
