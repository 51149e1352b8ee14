/*
 * Starts and stops a private dbus-daemon for the handset under the current root. start checks that
 * the socket path fits a Unix socket address, finds the daemon program and clears a stale socket.
 * It then writes the configuration, launches the daemon with its error output in the handset's
 * log, and waits for the address the daemon prints into a pipe. start and stop both derive the
 * socket path from the current handset root, so the root has to stay the same between them.
 */
#include "handset/run/BusDaemon.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "handset/run/HandsetLog.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/bus/BusAddress.h"

extern char** environ;

namespace handset {
namespace {

// Each poll in readAddress waits at most this long for more output.
constexpr int StartTimeoutMilliseconds = 10000;

std::string dbusDaemonProgram() {
  // The first executable candidate wins; an empty result means none was found.
  for (const char* candidate : {"/usr/bin/dbus-daemon", "/bin/dbus-daemon", "/usr/local/bin/dbus-daemon"}) {
    if (::access(candidate, X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

// A socket left by a handset that did not stop cleanly is removed; anything else at its place
// (a file, a link someone planted) is left alone and stops the start.
bool clearSocketPath(const std::string& path, std::string& failure) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    // lstat does not follow links, so a link is judged as itself. An empty place is fine. Any
    // other lstat error returns false with `failure` left empty, and start then fills it in.
    return errno == ENOENT;
  }
  if (S_ISSOCK(info.st_mode) && ::unlink(path.c_str()) == 0) {
    return true;
  }
  failure = path + " is in the way of the handset bus's socket; remove it";
  return false;
}

// The daemon runs with a copy of this process's environment, including any HUSHWELL_ROOT set by
// selectHandsetRoot.
std::vector<std::string> currentEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

// The first line the daemon prints: its address, once it listens.
std::string readAddress(int fd) {
  std::string text;
  while (text.find('\n') == std::string::npos) {
    pollfd readable{fd, POLLIN, 0};
    // A timeout, a read error, or end of file after the daemon exits all give an empty address.
    if (::poll(&readable, 1, StartTimeoutMilliseconds) <= 0) {
      return {};
    }
    char chunk[256];
    ssize_t count = ::read(fd, chunk, sizeof chunk);
    if (count <= 0) {
      return {};
    }
    text.append(chunk, static_cast<std::size_t>(count));
  }
  // Only the text before the first newline is kept; anything read after it is dropped.
  return text.substr(0, text.find('\n'));
}

}  // namespace

std::string busConfiguration(const std::string& socketPath) {
  // The socket path is escaped as a bus address value first and the whole address then for XML, so
  // a space becomes %20 and &, < and > never reach the XML as themselves.
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<!-- The bus of a simulated handset, written by `handset run`. -->\n"
         "<busconfig>\n"
         "  <listen>" +
         platform::escapeForBusConfig("unix:path=" + platform::escapeBusAddressValue(socketPath)) +
         "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow own=\"*\"/>\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

std::unique_ptr<BusDaemon> BusDaemon::start(std::string& failure) {
  std::string socketPath = platform::handsetPath(BusSocketFilePath);
  // sun_path must also hold the terminating NUL, so the path may have at most sizeof(sun_path) - 1
  // bytes.
  if (socketPath.size() >= sizeof(sockaddr_un::sun_path)) {
    failure = "the bus socket's path " + socketPath + " is too long for a socket (" +
              std::to_string(socketPath.size()) + " bytes, at most " +
              std::to_string(sizeof(sockaddr_un::sun_path) - 1) + "); use a shorter directory";
    return nullptr;
  }
  std::string program = dbusDaemonProgram();
  if (program.empty()) {
    failure = "dbus-daemon is not installed (run scripts/install-deps)";
    return nullptr;
  }
  std::string configPath = platform::handsetPath(BusConfigurationFilePath);
  if (!platform::makeDirectories(platform::parentDirectory(socketPath)) || !clearSocketPath(socketPath, failure) ||
      !platform::writeFileAtomically(configPath, busConfiguration(socketPath))) {
    // clearSocketPath may already have said why; the other two steps leave `failure` empty.
    if (failure.empty()) {
      failure = "could not write the bus configuration " + configPath;
    }
    return nullptr;
  }
  int addressPipe[2];
  if (::pipe2(addressPipe, O_CLOEXEC) != 0) {
    failure = "could not make a pipe for the bus daemon";
    return nullptr;
  }
  int errorLog = openHandsetLogFile(BusOutputFilePath);
  ChildSpec launch{{program, "--config-file=" + configPath, "--nofork", "--nopidfile", "--nosyslog", "--print-address"},
                   currentEnvironment(),
                   addressPipe[1],
                   errorLog};
  // After the launch the parent closes its own write end. readAddress then sees end of file when
  // the daemon dies, instead of waiting out the timeout.
  auto process = ChildProcess::start(launch, failure);
  ::close(addressPipe[1]);
  if (errorLog >= 0) {
    ::close(errorLog);
  }
  std::string address = process ? readAddress(addressPipe[0]) : "";
  ::close(addressPipe[0]);
  if (!process) {
    return nullptr;
  }
  if (address.empty()) {
    failure = "the handset bus did not start; see " + platform::handsetPath(BusOutputFilePath);
    // A daemon that printed no address is ended before start returns none.
    process->terminate(2);
    return nullptr;
  }
  return std::unique_ptr<BusDaemon>(new BusDaemon(std::move(process), address));
}

void BusDaemon::stop() {
  process_->terminate(5);
  struct stat info {};
  std::string socketPath = platform::handsetPath(BusSocketFilePath);
  // Only a socket is removed, by the same rule as clearSocketPath.
  if (::lstat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
    (void)::unlink(socketPath.c_str());
  }
}

}  // namespace handset
