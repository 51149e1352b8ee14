#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bus/BusSubscription.h"

namespace platform {

class HandsetBus;

// Follows who owns a well-known name on the bus: the callback gets the new owner's unique name
// each time the name changes hands, and an empty name when nobody owns it any more. A service
// that starts, ends or starts again shows up here. Without a bus it is inert.
class BusNameWatch {
 public:
  // Installs the watch and waits for the bus daemon to confirm it, so every change after this
  // returns is seen.
  BusNameWatch(HandsetBus& bus, const std::string& name, std::function<void(const std::string& owner)> onOwnerChanged);
  BusNameWatch(const BusNameWatch&) = delete;
  BusNameWatch& operator=(const BusNameWatch&) = delete;

  bool isActive() const { return subscription_->isActive(); }

 private:
  std::unique_ptr<BusSubscription> subscription_;
};

}  // namespace platform
