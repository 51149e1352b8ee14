#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/bus/BusSubscription.h"

namespace platform {

class HandsetBus;

// System-wide notifications: a name without payload, posted by any process (also with
// dbus-send) and delivered to every process that observes. A process that is stopped when a name
// is posted receives it when it continues. Without a bus, posting and observing do nothing.
class SystemNotificationCenter {
 public:
  explicit SystemNotificationCenter(HandsetBus& bus);

  void post(const std::string& name);
  // Every name posted while the subscription lives. A malformed post (not one string) is dropped.
  std::unique_ptr<BusSubscription> observe(std::function<void(const std::string& name)> onNotification);
  // Only posts of this name, compared without regard to case; the callback receives the name as
  // it was posted.
  std::unique_ptr<BusSubscription> observe(const std::string& name,
                                           std::function<void(const std::string& name)> onNotification);

 private:
  HandsetBus& bus_;
};

// Whether two notification names are the same name: ASCII letters compare without regard to case.
bool isSameNotificationName(std::string_view first, std::string_view second);

}  // namespace platform
