#pragma once

#include <memory>

#include <systemd/sd-bus.h>

// Inside the bus layer only: the sd-bus connection of a HandsetBus and owning handles for the
// sd-bus objects the layer keeps.
namespace platform {

class RunLoopCore;

struct BusMessageRelease {
  void operator()(sd_bus_message* message) const { (void)sd_bus_message_unref(message); }
};
using BusMessageHandle = std::unique_ptr<sd_bus_message, BusMessageRelease>;

struct BusSlotRelease {
  void operator()(sd_bus_slot* slot) const { (void)sd_bus_slot_unref(slot); }
};
using BusSlotHandle = std::unique_ptr<sd_bus_slot, BusSlotRelease>;

struct BusCredsRelease {
  void operator()(sd_bus_creds* creds) const { (void)sd_bus_creds_unref(creds); }
};
using BusCredsHandle = std::unique_ptr<sd_bus_creds, BusCredsRelease>;

// How long a method call waits for its reply, and how long connecting may take.
constexpr unsigned long long busCallTimeoutMicroseconds = 2'000'000;

class BusConnection {
 public:
  // Connects to the handset bus and attaches the connection to the loop. When no bus answers
  // within the call timeout there is no connection, and bus() is none.
  explicit BusConnection(RunLoopCore& loop);
  // Sends what is still queued (waiting at most the call timeout), then closes.
  ~BusConnection();
  BusConnection(const BusConnection&) = delete;
  BusConnection& operator=(const BusConnection&) = delete;

  // The connection while it is open, else none.
  sd_bus* bus() const;
  RunLoopCore& loop() const { return *loop_; }

 private:
  RunLoopCore* loop_;
  sd_bus* bus_ = nullptr;
};

}  // namespace platform
