#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/bus/BusSignal.h"
#include "platform/bus/BusSubscription.h"
#include "platform/bus/BusValue.h"

namespace platform {

class BusConnection;
class RunLoop;

// An object of a service on the bus, as a method call addresses it.
struct BusObject {
  std::string service;
  std::string path;
  std::string interface;
};

// The connection of a program to the handset bus (see handsetBusAddress()), attached to its run
// loop: signals and method calls are handled by callbacks of that loop.
//
// Without a reachable bus everything here still works and does nothing: sending fails quietly,
// observers receive nothing, calls and queries give none. Calls wait at most two seconds.
class HandsetBus {
 public:
  explicit HandsetBus(RunLoop& loop);
  ~HandsetBus();
  HandsetBus(const HandsetBus&) = delete;
  HandsetBus& operator=(const HandsetBus&) = delete;

  bool isConnected() const;
  // The connection's own name on the bus (":1.42"); empty without a bus.
  std::string uniqueName() const;

  // Sends a signal to every observer, or only to the connection named by destination.
  bool emitSignal(const std::string& path, const std::string& interface, const std::string& member,
                  const std::vector<BusValue>& values, const std::string& destination = {});
  std::unique_ptr<BusSubscription> observeSignals(const SignalRule& rule,
                                                  std::function<void(const BusSignal&)> onSignal);
  // The values of the reply; none on an error reply, a timeout or without a bus.
  std::optional<std::vector<BusValue>> callMethod(const BusObject& object, const std::string& member,
                                                  const std::vector<BusValue>& arguments = {});

  // Takes a well-known name; false when another connection owns it.
  bool requestName(const std::string& name);
  bool releaseName(const std::string& name);
  // The unique name of the connection that owns a name now.
  std::optional<std::string> nameOwner(const std::string& name);
  // The process behind a name (well-known or unique), as the bus daemon knows it.
  std::optional<pid_t> pidOfName(const std::string& name);

  // The connection as the bus layer's other pieces use it.
  BusConnection& connection() const { return *connection_; }

 private:
  std::unique_ptr<BusConnection> connection_;
};

}  // namespace platform
