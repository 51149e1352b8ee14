/*
 * Runs programs from an argument vector through posix_spawn, without a shell, and waits for them.
 * resolveCommand turns the first argument into an executable path. spawnAndWait spawns that path
 * and turns the wait status into an exit code. runCommand lets the child inherit this process's
 * streams and session. runDetachedCommand first builds a DetachedStreams, which must stay alive
 * until spawnAndWait returns because the spawn reads its file actions and attributes.
 */
#include "platform/CommandRunner.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <syslog.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include "platform/HandsetRoot.h"
#include "platform/ProcessArguments.h"

// Handed to posix_spawn, so the child gets this process's environment unchanged.
extern char** environ;

namespace platform {

std::optional<std::string> resolveCommand(const std::string& program) {
  if (program.empty()) {
    return std::nullopt;
  }
  auto executable = [](const std::string& path) { return ::access(path.c_str(), X_OK) == 0; };
  // An absolute name is only checked for being executable under the root; it does not have to be
  // in a search directory.
  if (program.front() == '/') {
    std::string path = handsetPath(program);
    return executable(path) ? std::optional<std::string>(path) : std::nullopt;
  }
  // A bare name never walks out of the search directories.
  if (program.find('/') != std::string::npos) {
    // For example, "../../bin/true" is refused here rather than resolved against the working
    // directory.
    return std::nullopt;
  }
  // Under a handset root, only the two fixed directories inside the root are tried, and the host
  // PATH is ignored.
  if (handsetRoot() != "/") {
    for (const char* directory : {"/usr/bin/", "/bin/"}) {
      std::string path = handsetPath(directory + program);
      if (executable(path)) {
        return path;
      }
    }
    return std::nullopt;
  }
  const char* searchPath = ::getenv("PATH");
  // An unset PATH falls back to "/usr/bin:/bin". An empty PATH yields a single empty element,
  // which is never searched.
  std::string directories = searchPath != nullptr ? searchPath : "/usr/bin:/bin";
  std::size_t start = 0;
  // The "<=" lets a trailing colon produce a last empty element. "/usr/bin:" gives "/usr/bin" and
  // then "", and the loop ends at the break once no further colon is found.
  while (start <= directories.size()) {
    std::size_t end = directories.find(':', start);
    std::string directory = directories.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty or relative element would depend on the working directory: never searched.
    std::string path = directory + "/" + program;
    if (directory.starts_with('/') && executable(path)) {
      return path;
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return std::nullopt;
}

namespace {

// What a detached program is given in place of this process's standard streams, and how it is
// started; released when the program has been started.
class DetachedStreams {
 public:
  // Each setup step runs only if the earlier ones succeeded. hasActions_ and hasAttributes_ record
  // which objects were initialised, so the destructor destroys only those. If the journal stream
  // fails, output goes to /dev/null. If that open fails as well, output_ stays negative and
  // isReady_ is false.
  explicit DetachedStreams(const std::string& program) {
    int journal = sd_journal_stream_fd(program.c_str(), LOG_INFO, 0);
    output_ = journal >= 0 ? journal : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    isReady_ = output_ >= 0 && ::posix_spawn_file_actions_init(&actions_) == 0;
    if (!isReady_) {
      return;
    }
    hasActions_ = true;
    isReady_ = ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
               ::posix_spawn_file_actions_adddup2(&actions_, output_, STDOUT_FILENO) == 0 &&
               ::posix_spawn_file_actions_adddup2(&actions_, output_, STDERR_FILENO) == 0 &&
               ::posix_spawnattr_init(&attributes_) == 0;
    hasAttributes_ = isReady_;
    // POSIX_SPAWN_SETSID puts the child in a new session with no controlling terminal.
    isReady_ = isReady_ && ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID) == 0;
  }
  ~DetachedStreams() {
    if (hasAttributes_) {
      (void)::posix_spawnattr_destroy(&attributes_);
    }
    if (hasActions_) {
      (void)::posix_spawn_file_actions_destroy(&actions_);
    }
    if (output_ >= 0) {
      (void)::close(output_);
    }
  }
  // Copies are refused because two destructors would destroy the same spawn objects and close
  // output_ twice.
  DetachedStreams(const DetachedStreams&) = delete;
  DetachedStreams& operator=(const DetachedStreams&) = delete;

  bool isReady() const { return isReady_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  int output_ = -1;
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
  bool hasActions_ = false;
  bool hasAttributes_ = false;
  bool isReady_ = false;
};

// A null detached leaves the child with this process's streams and session. A missing or
// unresolvable program gives none before anything is spawned.
std::optional<int> spawnAndWait(const std::vector<std::string>& arguments, const DetachedStreams* detached) {
  if (arguments.empty()) {
    return std::nullopt;
  }
  auto path = resolveCommand(arguments.front());
  if (!path) {
    return std::nullopt;
  }
  std::vector<std::string> argumentTexts = arguments;
  std::vector<char*> argv = execPointers(argumentTexts);
  pid_t child = 0;
  if (::posix_spawn(&child, path->c_str(), detached != nullptr ? detached->actions() : nullptr,
                    detached != nullptr ? detached->attributes() : nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  int status = 0;
  // The wait is retried when a signal interrupts it. Any other wait failure gives none, even
  // though the child was started.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return std::nullopt;
    }
  }
  // Death by a signal gives none. A normal exit gives its status, 0 to 255.
  if (!WIFEXITED(status)) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

}  // namespace

std::optional<int> runCommand(const std::vector<std::string>& arguments) { return spawnAndWait(arguments, nullptr); }

std::optional<int> runDetachedCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    return std::nullopt;
  }
  // Built before the spawn and destroyed only after spawnAndWait returns. Its log descriptor
  // therefore stays open until the child has exited.
  DetachedStreams detached(arguments.front());
  if (!detached.isReady()) {
    return std::nullopt;
  }
  return spawnAndWait(arguments, &detached);
}

}  // namespace platform
