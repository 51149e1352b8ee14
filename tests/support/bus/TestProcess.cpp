/*
 * Runs a child program whose standard output goes to a pipe. Lines are read from the pipe with
 * deadlines, and the destructor kills and reaps the child. Everything exec needs is built before
 * fork. In the child, a parent-death signal is set, the signal mask is cleared, the pipe is
 * attached to stdout and the program is exec'd. hasOutput buffers chunks until a newline, and
 * readLine takes one line off the buffer. waitForExit polls waitpid and caches the status, which
 * makes later kills and waits do nothing.
 */
#include "tests/support/bus/TestProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/ProcessArguments.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Clamped at zero because a negative timeout means an infinite wait for poll.
int millisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The program's path: as given when it holds a slash, else the first match on PATH.
std::string findProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    return name;
  }
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // Empty PATH entries mean the current directory, and <= catches a trailing one: with "a:" the
  // second pass takes the empty text after the colon and tries "./name".
  while (start <= directories.size()) {
    std::size_t end = directories.find(':', start);
    std::string directory = directories.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  // With no match, the bare name goes to execve, which does not search PATH, so exec fails and the
  // child exits with 127.
  return name;
}

}  // namespace

TestProcess::TestProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment) {
  if (arguments.empty()) {
    return;
  }
  // Everything the child needs is made before fork; after it the child only makes system calls.
  std::vector<std::string> argumentTexts = arguments;
  argumentTexts[0] = findProgram(arguments[0]);
  std::vector<std::string> environmentTexts = platform::environmentWith(extraEnvironment);
  std::vector<char*> argv = platform::execPointers(argumentTexts);
  std::vector<char*> envp = platform::execPointers(environmentTexts);
  int pipeEnds[2];
  // Both ends close on exec; only the dup2 copy on stdout survives into the program, so the parent
  // gets end of output once the child exits.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return;
  }
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent-death signal is set only now, so a parent that died right after fork is caught by
    // comparing the parent's pid.
    if (getppid() != parent) {
      _exit(127);
    }
    // A blocked signal mask is inherited across exec; clearing it lets signals such as
    // sendSignal's reach the program.
    sigset_t nothing;
    sigemptyset(&nothing);
    (void)sigprocmask(SIG_SETMASK, &nothing, nullptr);
    (void)dup2(pipeEnds[1], STDOUT_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent must drop its write end, or reads would never see end of output.
  close(pipeEnds[1]);
  if (child < 0) {
    close(pipeEnds[0]);
    // A failed fork or pipe leaves pid_ at -1, so isStarted reports false.
    return;
  }
  pid_ = child;
  output_ = pipeEnds[0];
}

TestProcess::~TestProcess() {
  // A reaped child is left alone because its pid may already belong to another process; otherwise
  // it is killed and waited for, retrying on interruption, so no zombie remains.
  if (pid_ > 0 && !exitStatus_) {
    (void)kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (output_ >= 0) {
    close(output_);
  }
}

bool TestProcess::hasOutput(double timeoutSeconds) {
  if (output_ < 0) {
    return false;
  }
  auto deadline = deadlineAfter(timeoutSeconds);
  // Text already buffered is used first, so a line that arrived with an earlier chunk needs no
  // wait.
  while (buffered_.find('\n') == std::string::npos) {
    pollfd readable{output_, POLLIN, 0};
    int ready = poll(&readable, 1, millisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return false;
    }
    char chunk[512];
    ssize_t count = read(output_, chunk, sizeof chunk);
    // End of output (0) or a read error ends the wait even when a partial line is buffered.
    if (count <= 0) {
      return false;
    }
    buffered_.append(chunk, static_cast<std::size_t>(count));
  }
  return true;
}

std::optional<std::string> TestProcess::readLine(double timeoutSeconds) {
  if (!hasOutput(timeoutSeconds)) {
    return std::nullopt;
  }
  std::size_t end = buffered_.find('\n');
  std::string line = buffered_.substr(0, end);
  // With "ready\nname x\n" buffered, this returns "ready" and leaves "name x\n".
  buffered_.erase(0, end + 1);
  return line;
}

// This refuses once the exit is known, for the same reason the destructor does.
bool TestProcess::sendSignal(int signalNumber) { return pid_ > 0 && !exitStatus_ && kill(pid_, signalNumber) == 0; }

std::optional<int> TestProcess::waitForExit(double timeoutSeconds) {
  if (pid_ <= 0 || exitStatus_) {
    return exitStatus_;
  }
  auto deadline = deadlineAfter(timeoutSeconds);
  for (;;) {
    int status = 0;
    // WNOHANG with 10 ms sleeps keeps the deadline exact; the raw status is cached and returned by
    // later calls.
    pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      exitStatus_ = status;
      return status;
    }
    if (Clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace platform
