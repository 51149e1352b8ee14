#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {
class BusSubscription;
class SystemNotificationCenter;
}  // namespace platform

// The daemon's side of the system-wide notifications: every name it observes, in order, and the
// one callback that acts on them.

// The names the daemon observes, in the order it registers them.
const std::vector<std::string>& ObservedNotificationNames();

// Observes every name of ObservedNotificationNames(); the subscriptions live as long as the
// returned list.
std::vector<std::unique_ptr<platform::BusSubscription>> RegisterNotification(
    platform::SystemNotificationCenter& center);

// Acts on one received name; names are compared without regard to case, others are ignored.
void NotificationCallback(const std::string& name);
