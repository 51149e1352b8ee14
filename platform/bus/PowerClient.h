#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/bus/BusSubscription.h"

namespace platform {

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
  bool deregister();
  bool isRegistered() const { return static_cast<bool>(subscription_); }

  // Acknowledges a will-sleep or may-sleep message with the argument that came with it.
  bool allowPowerChange(int64_t argument);
  // Asks for the handset to be powered up at the date (seconds since 1970).
  bool schedulePowerUp(double date);

 private:
  HandsetBus& bus_;
  std::unique_ptr<BusSubscription> subscription_;
};

}  // namespace platform
