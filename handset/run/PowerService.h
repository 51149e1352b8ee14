#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>

#include "handset/run/SimulatorState.h"

namespace platform {
class BusService;
class BusSubscription;
class HandsetBus;
}  // namespace platform

namespace handset {

// The handset's power service on the bus (`net.hushwell.handset.Power`): clients register for
// the power messages, acknowledge them, and ask for power-ups. This class keeps the registry,
// the awaited acknowledgements and the requested power-ups; SleepCycle decides when to send what.
//
// Power-ups: a request for a date that has already passed is ignored, like an alarm set for a
// time that is gone; requests stay until their date passes or the handset wakes for them.
class PowerService {
 public:
  explicit PowerService(platform::HandsetBus& bus);
  ~PowerService();
  PowerService(const PowerService&) = delete;
  PowerService& operator=(const PowerService&) = delete;

  // Takes the service's name and serves its methods; false, with `failure` saying why, when
  // the name is taken or the object cannot be published.
  bool publish(std::string& failure);

  // Sends a power message to every registered client and awaits an acknowledgement of it from
  // each of them when `isAwaited`. Gives the argument the message carries.
  std::int64_t sendMessage(std::uint32_t message, bool isAwaited);
  // The clients from which an acknowledgement of the last awaited message is still missing.
  const std::set<std::string>& missingAcknowledgements() const { return awaiting_; }
  void stopAwaiting() { awaiting_.clear(); }

  // Registered clients by unique bus name, with their processes.
  const std::map<std::string, pid_t>& clients() const { return clients_; }
  std::vector<PowerClientRecord> clientRecords() const;

  // Pending power-ups after `now`, earliest first.
  std::vector<double> pendingPowerUps(double now) const;
  std::optional<double> earliestPowerUpAfter(double since) const;
  // Forgets the power-ups up to `now`: the handset is awake for them.
  void dropPowerUpsUntil(double now);

  // Something in the registry, the acknowledgements or the power-ups changed.
  std::function<void()> onChanged;

 private:
  void addMethods();
  void registerClient(const std::string& sender, std::optional<pid_t> pid);
  void forgetClient(const std::string& busName);

  platform::HandsetBus& bus_;
  std::unique_ptr<platform::BusService> service_;
  std::unique_ptr<platform::BusSubscription> departures_;
  std::map<std::string, pid_t> clients_;
  std::set<std::string> awaiting_;
  std::int64_t awaitedArgument_ = 0;
  std::int64_t lastArgument_ = 0;
  std::set<double> powerUps_;
};

}  // namespace handset
