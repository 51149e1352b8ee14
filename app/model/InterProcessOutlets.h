#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {
class BusSubscription;
class SystemNotificationCenter;
}  // namespace platform

// How the app's records reach the other programs: posting and observing system-wide
// notifications. The app connects them to the handset bus at start; tests connect them to a bus
// of their own. Until they are set, posts go nowhere and observing receives nothing.
struct InterProcessOutlets {
  std::function<void(const std::string& name)> post;
  // Observes one name, compared without regard to case; the subscription lives as long as the
  // returned object.
  std::function<std::unique_ptr<platform::BusSubscription>(const std::string& name,
                                                           std::function<void(const std::string& name)> onNotification)>
      observe;
};

// Outlets that post and observe on the centre, which must outlive every record.
InterProcessOutlets InterProcessOutletsFor(platform::SystemNotificationCenter& center);

void SetInterProcessOutlets(InterProcessOutlets outlets);
const InterProcessOutlets& GetInterProcessOutlets();
