/*
 * Records the name of each system notification seen on one bus, and posts notifications and
 * preference notices on that bus for end-to-end tests. The constructor connects on a run loop of
 * its own and subscribes with a callback that appends names to names_. Only waitFor and listen run
 * that loop, so names are recorded only while one of them is running.
 */
#include "tests/e2e/BusRecorder.h"

#include <cstdlib>

#include "platform/bus/HandsetBus.h"
#include "platform/bus/PreferenceNotice.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "tests/support/bus/TestLoop.h"

namespace e2e {

BusRecorder::BusRecorder(const std::string& busAddress) : loop_(std::make_unique<platform::RunLoop>()) {
  // The bus layer connects to the address in the environment; each test runs in a process of
  // its own, so setting it for the moment of connecting disturbs nothing else.
  const char* previous = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  std::string saved = previous != nullptr ? previous : "";
  (void)::setenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress.c_str(), 1);
  bus_ = std::make_unique<platform::HandsetBus>(*loop_);
  if (previous != nullptr) {
    (void)::setenv("DBUS_SYSTEM_BUS_ADDRESS", saved.c_str(), 1);
  } else {
    (void)::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }
  subscription_ =
      platform::SystemNotificationCenter(*bus_).observe([this](const std::string& name) { names_.push_back(name); });
}

BusRecorder::~BusRecorder() {
  // The subscription is released before the bus it observes on.
  subscription_.reset();
  bus_.reset();
}

bool BusRecorder::isActive() const { return subscription_ && subscription_->isActive(); }

// Returns the first match, compared without regard to case, or -1 when the name has not been seen.
int BusRecorder::indexOf(const std::string& name) const {
  for (std::size_t index = 0; index < names_.size(); ++index) {
    if (platform::isSameNotificationName(names_[index], name)) {
      return static_cast<int>(index);
    }
  }
  return -1;
}

bool BusRecorder::waitFor(const std::string& name, double seconds) {
  // Runs the loop until the name has been recorded or the seconds have passed.
  return platform::runUntil(
      *loop_, [&] { return indexOf(name) >= 0; }, seconds);
}

void BusRecorder::listen(double seconds) { (void)loop_->runFor(seconds); }

void BusRecorder::postNotification(const std::string& name) { platform::SystemNotificationCenter(*bus_).post(name); }

void BusRecorder::postPreferenceNotice(const std::string& domain, const std::string& key) {
  platform::PreferenceNotice(*bus_).post(domain, key);
}

}  // namespace e2e
