/*
 * Starts a private dbus-daemon for a test. It makes a fresh directory under TMPDIR (or /tmp),
 * writes a configuration that listens on a unix socket and lets every user own names, send and
 * eavesdrop, and launches the daemon as a TestProcess that prints its address. The constructor
 * stops at the first failure and leaves the address empty, so isRunning reports false. On request
 * it exports the address in DBUS_SYSTEM_BUS_ADDRESS and keeps the earlier value, which the
 * destructor restores before it stops the daemon and deletes the directory.
 */
#include "tests/support/bus/TestBus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/bus/BusAddress.h"
#include "tests/support/bus/TestProcess.h"

namespace platform {
namespace {

constexpr double startTimeoutSeconds = 10;

// Open to everyone: tests own names, call methods and send signals as any peer would.
std::string configuration(const std::string& socketPath) {
  // The socket path is escaped twice: first as a bus address value, then for the XML text.
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <listen>" +
         escapeForBusConfig("unix:path=" + escapeBusAddressValue(socketPath)) +
         "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow user=\"*\"/>\n"
         "    <allow own=\"*\"/>\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

std::string makeTemporaryDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/hushwell-bus-XXXXXX";
  // mkdtemp replaces the XXXXXX in place; on failure the empty result stops the constructor.
  if (mkdtemp(pattern.data()) == nullptr) {
    return {};
  }
  return pattern;
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::trunc);
  file << text;
  // A failed write or flush shows in the stream state, so a short config file stops startup.
  return static_cast<bool>(file.flush());
}

}  // namespace

TestBus::TestBus() : TestBus(TestBusOptions{}) {}

TestBus::TestBus(TestBusOptions options) : options_(std::move(options)) {
  directory_ = makeTemporaryDirectory();
  if (directory_.empty()) {
    return;
  }
  // A socket path given in the options may lie outside the directory, which is why the destructor
  // unlinks it separately.
  socketPath_ = options_.socketPath.empty() ? directory_ + "/system_bus_socket" : options_.socketPath;
  std::string configPath = directory_ + "/bus.conf";
  if (!writeText(configPath, configuration(socketPath_))) {
    return;
  }
  daemon_ = std::make_unique<TestProcess>(std::vector<std::string>{
      "dbus-daemon", "--config-file=" + configPath, "--nofork", "--nopidfile", "--nosyslog", "--print-address"});
  // The daemon prints its address once it listens.
  std::optional<std::string> address = daemon_->readLine(startTimeoutSeconds);
  // A timeout, end of output or an empty line leaves address_ empty, so the bus counts as not
  // running.
  if (!address || address->empty()) {
    return;
  }
  address_ = *address;
  if (options_.exportsAddress) {
    // The earlier value is saved only if there was one; otherwise the destructor unsets the
    // variable.
    if (const char* previous = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) {
      previousAddress_ = previous;
    }
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
  }
}

TestBus::~TestBus() {
  // The address was exported only once the daemon had printed it, and isRunning checks exactly
  // that, so nothing is restored after a failed start.
  if (isRunning() && options_.exportsAddress) {
    if (previousAddress_) {
      setenv("DBUS_SYSTEM_BUS_ADDRESS", previousAddress_->c_str(), 1);
    } else {
      unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
  }
  // Stopping the daemon comes before removing its socket and directory.
  daemon_.reset();
  if (!options_.socketPath.empty()) {
    (void)unlink(options_.socketPath.c_str());
  }
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

// -1 when the daemon was never launched.
pid_t TestBus::pid() const { return daemon_ ? daemon_->pid() : -1; }

}  // namespace platform
