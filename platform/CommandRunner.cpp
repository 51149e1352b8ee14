#include "platform/CommandRunner.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/HandsetRoot.h"
#include "platform/ProcessArguments.h"

extern char** environ;

namespace platform {

std::optional<std::string> resolveCommand(const std::string& program) {
  if (program.empty()) {
    return std::nullopt;
  }
  auto executable = [](const std::string& path) { return ::access(path.c_str(), X_OK) == 0; };
  if (program.front() == '/') {
    std::string path = handsetPath(program);
    return executable(path) ? std::optional<std::string>(path) : std::nullopt;
  }
  // A bare name never walks out of the search directories.
  if (program.find('/') != std::string::npos) {
    return std::nullopt;
  }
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
  std::string directories = searchPath != nullptr ? searchPath : "/usr/bin:/bin";
  std::size_t start = 0;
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

std::optional<int> runCommand(const std::vector<std::string>& arguments) {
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
  if (::posix_spawn(&child, path->c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return std::nullopt;
    }
  }
  if (!WIFEXITED(status)) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

}  // namespace platform
