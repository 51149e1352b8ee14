#pragma once

#include <memory>
#include <string>

#include "handset/run/ChildProcess.h"

namespace handset {

// Where the handset bus of a simulated handset listens, and its configuration.
inline constexpr const char* BusSocketFilePath = "/private/var/run/dbus/system_bus_socket";
inline constexpr const char* BusConfigurationFilePath = "/private/var/run/handset/bus.conf";

// The configuration of the simulated handset's bus: it listens on the handset's socket, lets
// only the user who runs the handset connect (the daemon's default), and lets every connection
// own names, call and send anything, and watch the traffic, as a developer's handset should.
std::string busConfiguration(const std::string& socketPath);

// The handset bus: a private dbus-daemon of the handset under the current root.
class BusDaemon {
 public:
  // Writes the configuration, starts the daemon and waits (at most ten seconds) until it
  // listens. None, with `failure` saying why, when it does not come up.
  static std::unique_ptr<BusDaemon> start(std::string& failure);

  const std::string& address() const { return address_; }
  ChildProcess& process() { return *process_; }
  // Ends the daemon and removes its socket.
  void stop();

 private:
  BusDaemon(std::unique_ptr<ChildProcess> process, std::string address)
      : process_(std::move(process)), address_(std::move(address)) {}

  std::unique_ptr<ChildProcess> process_;
  std::string address_;
};

}  // namespace handset
