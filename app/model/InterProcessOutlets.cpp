/*
 * Keeps one process-wide pair of post and observe functions, which SetInterProcessOutlets replaces
 * as a whole. It can also build such a pair, bound to a system notification centre.
 */
#include "app/model/InterProcessOutlets.h"

#include "platform/bus/BusSubscription.h"
#include "platform/bus/SystemNotificationCenter.h"

namespace {

InterProcessOutlets& outlets() {
  static auto* current = new InterProcessOutlets;
  return *current;
}

}  // namespace

// Both functions hold the centre by reference and do not own it.
InterProcessOutlets InterProcessOutletsFor(platform::SystemNotificationCenter& center) {
  return {
      [&center](const std::string& name) { center.post(name); },
      [&center](const std::string& name, std::function<void(const std::string&)> onNotification) {
        return center.observe(name, std::move(onNotification));
      },
  };
}

void SetInterProcessOutlets(InterProcessOutlets replacement) { outlets() = std::move(replacement); }

const InterProcessOutlets& GetInterProcessOutlets() { return outlets(); }
