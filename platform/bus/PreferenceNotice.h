#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bus/BusSubscription.h"

namespace platform {

class HandsetBus;

// Tells the system that a key of a preference domain changed ("com.apple.springboard",
// "ringtone"), and lets the system side observe those notices. Without a bus it does nothing.
class PreferenceNotice {
 public:
  explicit PreferenceNotice(HandsetBus& bus);

  void post(const std::string& domain, const std::string& key);
  // Every notice sent while the subscription lives; malformed ones (not two strings) are dropped.
  std::unique_ptr<BusSubscription> observe(
      std::function<void(const std::string& domain, const std::string& key)> onPreferenceChanged);

 private:
  HandsetBus& bus_;
};

}  // namespace platform
