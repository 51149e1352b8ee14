#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/bus/BusSubscription.h"

namespace platform {

class BusNameWatch;
class HandsetBus;

// A client of the power service (see HandsetBusProtocol.h): receives the power messages and
// answers them, and asks for power-ups. Without the service every request fails quietly: it
// returns false, after two seconds at most.
class PowerClient {
 public:
  explicit PowerClient(HandsetBus& bus);
  // Deregisters when registered.
  ~PowerClient();
  PowerClient(const PowerClient&) = delete;
  PowerClient& operator=(const PowerClient&) = delete;

  // Starts observing power messages, then registers with the service. Only messages sent by the
  // current owner of the service's name are delivered, so no other process can forge one.
  // False, with nothing observed, when the service does not take the registration.
  bool registerForMessages(std::function<void(uint32_t message, int64_t argument)> onPowerMessage);
  // The same, and registers again each time the service's name gets a new owner: a service that
  // comes onto the bus after the client, or starts again, still reaches it. onRegistered follows
  // each registration made on such a change. False when the service did not take the
  // registration now; the client keeps watching for it all the same.
  bool registerWhenAvailable(std::function<void(uint32_t message, int64_t argument)> onPowerMessage,
                             std::function<void()> onRegistered);
  // Ends the registration and the watching.
  bool deregister();
  bool isRegistered() const { return static_cast<bool>(subscription_); }

  // Acknowledges a will-sleep or may-sleep message with the argument that came with it.
  bool allowPowerChange(int64_t argument);
  // Asks for the handset to be powered up at the date (seconds since 1970).
  bool schedulePowerUp(double date);

 private:
  bool subscribeAndRegister();
  void serviceOwnerChanged(const std::string& owner);

  HandsetBus& bus_;
  std::function<void(uint32_t message, int64_t argument)> onPowerMessage_;
  std::function<void()> onRegistered_;
  std::unique_ptr<BusSubscription> subscription_;
  std::unique_ptr<BusNameWatch> serviceWatch_;
  // The service's owner when the registration was made: a later owner has not heard of it.
  std::string registeredOwner_;
};

}  // namespace platform
