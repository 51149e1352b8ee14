/*
 * Serves the handset's power object on the bus and keeps the state that its methods and the
 * owner's calls share. That state is the registered clients by unique bus name with their pids,
 * the clients whose acknowledgement of the current awaited message is still outstanding, and an
 * ordered set of requested power-up dates in seconds. Bus calls and the departure watch change
 * this state and then fire onChanged so the owner can react. sendMessage emits through the service
 * object that publish builds.
 */
#include "handset/run/PowerService.h"

#include <cmath>

#include "platform/Clock.h"
#include "platform/bus/BusService.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"

namespace handset {
namespace {

using platform::BusMethodCall;

constexpr const char* InvalidArgsError = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* AccessDeniedError = "org.freedesktop.DBus.Error.AccessDenied";
// Enough for every boundary of a day many times over; a flood of requests stops here.
constexpr std::size_t MostPendingPowerUps = 1000;

}  // namespace

PowerService::PowerService(platform::HandsetBus& bus) : bus_(bus) {}

PowerService::~PowerService() = default;

bool PowerService::publish(std::string& failure) {
  if (!bus_.requestName(platform::PowerServiceName)) {
    failure = std::string("could not take the name ") + platform::PowerServiceName + " on the handset bus";
    return false;
  }
  service_ = std::make_unique<platform::BusService>(bus_, platform::PowerPath, platform::PowerInterface);
  addMethods();
  (void)service_->addSignal(platform::PowerMessageMember, "ux");
  if (!service_->publish()) {
    failure = "could not publish the power service";
    return false;
  }
  // A client that leaves the bus without deregistering (it crashed, or was killed) is forgotten,
  // so a sleep never waits for a process that is gone.
  platform::SignalRule departed{.sender = "org.freedesktop.DBus",
                                .path = "/org/freedesktop/DBus",
                                .interface = "org.freedesktop.DBus",
                                .member = "NameOwnerChanged"};
  // NameOwnerChanged carries (name, old owner, new owner), and an empty new owner means the name
  // is gone. Only names in the registry are forgotten, so departures of unrelated names fire no
  // onChanged.
  departures_ = bus_.observeSignals(departed, [this](const platform::BusSignal& signal) {
    // A signal without three strings is dropped before its values are read with std::get, which
    // throws on another alternative.
    if (signal.signature != "sss") {
      return;
    }
    const auto& name = std::get<std::string>(signal.values[0]);
    if (std::get<std::string>(signal.values[2]).empty() && clients_.count(name) > 0) {
      forgetClient(name);
    }
  });
  return true;
}

void PowerService::addMethods() {
  (void)service_->addMethod(platform::PowerRegisterMember, "", "", [this](BusMethodCall& call) {
    // Registration stores the caller's pid, so a caller whose pid the bus cannot give is refused
    // and stays unregistered.
    std::optional<pid_t> pid = call.senderPid();
    if (!pid) {
      (void)call.replyError(AccessDeniedError, "the caller's process is unknown");
      return;
    }
    // Registering again from the same bus name only replaces its pid.
    registerClient(call.sender(), pid);
    (void)call.reply();
  });
  (void)service_->addMethod(platform::PowerDeregisterMember, "", "", [this](BusMethodCall& call) {
    // Deregistering a name that is not registered still succeeds; forgetClient fires onChanged
    // only when something was removed.
    forgetClient(call.sender());
    (void)call.reply();
  });
  (void)service_->addMethod(platform::PowerAllowPowerChangeMember, "x", "", [this](BusMethodCall& call) {
    // The declared signature "x" puts an int64 in the first argument. After an unawaited message
    // awaiting_ is empty, so every acknowledgement is refused, even one whose argument matches an
    // older awaited message.
    std::int64_t argument = std::get<std::int64_t>(call.arguments()[0]);
    // Only the acknowledgement awaited from this very client counts.
    if (argument != awaitedArgument_ || awaiting_.erase(call.sender()) == 0) {
      (void)call.replyError(InvalidArgsError, "no power message with this argument awaits your acknowledgement");
      return;
    }
    (void)call.reply();
    if (onChanged) {
      onChanged();
    }
  });
  (void)service_->addMethod(platform::PowerSchedulePowerUpMember, "d", "", [this](BusMethodCall& call) {
    // A NaN or infinite date is refused. A finite date at or before now is answered with success
    // but not kept. Equal dates collapse in the set: two requests for 1000.0 leave one entry.
    double date = std::get<double>(call.arguments()[0]);
    if (!std::isfinite(date)) {
      (void)call.replyError(InvalidArgsError, "the date is not a number");
      return;
    }
    if (powerUps_.size() >= MostPendingPowerUps) {
      (void)call.replyError(InvalidArgsError, "too many power-ups are pending");
      return;
    }
    if (date > platform::now()) {
      powerUps_.insert(date);
    }
    (void)call.reply();
    if (onChanged) {
      onChanged();
    }
  });
}

void PowerService::registerClient(const std::string& sender, std::optional<pid_t> pid) {
  // The map key is the unique bus name, so one process on two connections is registered twice.
  clients_[sender] = *pid;
  if (onChanged) {
    onChanged();
  }
}

void PowerService::forgetClient(const std::string& busName) {
  // Both sets are cleaned, so a client that leaves while a message is awaited stops counting as a
  // missing acknowledgement.
  bool isKnown = clients_.erase(busName) > 0;
  bool wasAwaited = awaiting_.erase(busName) > 0;
  if ((isKnown || wasAwaited) && onChanged) {
    onChanged();
  }
}

std::int64_t PowerService::sendMessage(std::uint32_t message, bool isAwaited) {
  // Each message gets a new argument starting at 1, so an acknowledgement of an earlier message
  // never matches. awaiting_ is cleared even for an unawaited message, which ends any earlier
  // wait.
  std::int64_t argument = ++lastArgument_;
  awaiting_.clear();
  if (isAwaited) {
    awaitedArgument_ = argument;
  }
  // A client enters awaiting_ only when its copy was actually emitted, so a failed send is never
  // waited for.
  for (const auto& [busName, pid] : clients_) {
    // Each registered client gets its own copy, addressed to it alone.
    if (service_->emitSignal(platform::PowerMessageMember, {message, argument}, busName) && isAwaited) {
      awaiting_.insert(busName);
    }
  }
  return argument;
}

std::vector<PowerClientRecord> PowerService::clientRecords() const {
  std::vector<PowerClientRecord> records;
  for (const auto& [busName, pid] : clients_) {
    records.push_back({busName, pid});
  }
  return records;
}

std::vector<double> PowerService::pendingPowerUps(double now) const {
  // upper_bound leaves out a date equal to now: with now 100 and dates {100, 150}, only 150 is
  // pending.
  return {powerUps_.upper_bound(now), powerUps_.end()};
}

// Erases exactly the dates at or before now, which are the ones pendingPowerUps leaves out.
void PowerService::dropPowerUpsUntil(double now) { powerUps_.erase(powerUps_.begin(), powerUps_.upper_bound(now)); }

std::optional<double> PowerService::earliestPowerUpAfter(double since) const {
  // Looks strictly after since, and gives none when no later date is kept.
  auto next = powerUps_.upper_bound(since);
  if (next == powerUps_.end()) {
    return std::nullopt;
  }
  return *next;
}

}  // namespace handset
