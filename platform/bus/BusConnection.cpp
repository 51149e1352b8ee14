#include "platform/bus/BusConnection.h"

#include <chrono>
#include <poll.h>
#include <string>

#include "platform/bus/BusAddress.h"
#include "platform/bus/RunLoopCore.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Microseconds until the deadline, or zero once it passed.
unsigned long long remainingMicroseconds(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<unsigned long long>(left) : 0;
}

// Authentication and the greeting of the bus daemon, within the call timeout. Waiting for them
// here means a post made right after connecting goes out at once, and that a socket without a
// live daemon behind it counts as no bus.
bool waitUntilReady(sd_bus* bus) {
  auto deadline = Clock::now() + std::chrono::microseconds(busCallTimeoutMicroseconds);
  for (;;) {
    int ready = sd_bus_is_ready(bus);
    if (ready != 0) {
      return ready > 0;
    }
    int processed = sd_bus_process(bus, nullptr);
    if (processed < 0) {
      return false;
    }
    if (processed > 0) {
      continue;
    }
    unsigned long long left = remainingMicroseconds(deadline);
    if (left == 0 || sd_bus_wait(bus, left) < 0) {
      return false;
    }
  }
}

sd_bus* connect(RunLoopCore& loop) {
  sd_bus* bus = nullptr;
  if (loop.event() == nullptr || sd_bus_new(&bus) < 0) {
    return nullptr;
  }
  std::string address = handsetBusAddress();
  // Untrusted like the system bus: callers of exported methods are not assumed privileged.
  bool isReady = sd_bus_set_address(bus, address.c_str()) >= 0 && sd_bus_set_bus_client(bus, 1) >= 0 &&
                 sd_bus_set_trusted(bus, 0) >= 0 &&
                 sd_bus_set_method_call_timeout(bus, busCallTimeoutMicroseconds) >= 0 && sd_bus_start(bus) >= 0 &&
                 waitUntilReady(bus) && sd_bus_attach_event(bus, loop.event(), SD_EVENT_PRIORITY_NORMAL) >= 0;
  if (!isReady) {
    (void)sd_bus_close_unref(bus);
    return nullptr;
  }
  return bus;
}

// Writes out messages still queued because the socket was full. Waiting for room is bounded;
// sd_bus_flush then writes what fits, which is everything unless the daemon stopped reading.
void flushBriefly(sd_bus* bus) {
  auto deadline = Clock::now() + std::chrono::microseconds(busCallTimeoutMicroseconds);
  uint64_t queued = 0;
  while (sd_bus_get_n_queued_write(bus, &queued) >= 0 && queued > 0) {
    pollfd socket{sd_bus_get_fd(bus), POLLOUT, 0};
    int waitMilliseconds = static_cast<int>(remainingMicroseconds(deadline) / 1000);
    if (waitMilliseconds <= 0 || poll(&socket, 1, waitMilliseconds) <= 0 || sd_bus_flush(bus) < 0) {
      return;
    }
  }
}

}  // namespace

BusConnection::BusConnection(RunLoopCore& loop) : loop_(&loop), bus_(connect(loop)) {}

BusConnection::~BusConnection() {
  if (bus_ == nullptr) {
    return;
  }
  flushBriefly(bus_);
  (void)sd_bus_detach_event(bus_);
  (void)sd_bus_close_unref(bus_);
}

sd_bus* BusConnection::bus() const {
  if (bus_ == nullptr || sd_bus_is_open(bus_) <= 0) {
    return nullptr;
  }
  return bus_;
}

}  // namespace platform
