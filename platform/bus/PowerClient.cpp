#include "platform/bus/PowerClient.h"

#include "platform/bus/BusNameWatch.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"

namespace platform {
namespace {

const BusObject powerService{PowerServiceName, PowerPath, PowerInterface};

}  // namespace

PowerClient::PowerClient(HandsetBus& bus) : bus_(bus) {}

PowerClient::~PowerClient() {
  if (isRegistered()) {
    (void)deregister();
  }
}

bool PowerClient::registerForMessages(std::function<void(uint32_t message, int64_t argument)> onPowerMessage) {
  if (isRegistered()) {
    return false;
  }
  onPowerMessage_ = std::move(onPowerMessage);
  return subscribeAndRegister();
}

bool PowerClient::registerWhenAvailable(std::function<void(uint32_t message, int64_t argument)> onPowerMessage,
                                        std::function<void()> onRegistered) {
  if (isRegistered() || serviceWatch_) {
    return false;
  }
  onPowerMessage_ = std::move(onPowerMessage);
  onRegistered_ = std::move(onRegistered);
  // Watch before the first try, so that a service appearing in between is not missed.
  serviceWatch_ = std::make_unique<BusNameWatch>(bus_, PowerServiceName,
                                                 [this](const std::string& owner) { serviceOwnerChanged(owner); });
  return subscribeAndRegister();
}

void PowerClient::serviceOwnerChanged(const std::string& owner) {
  if (owner == registeredOwner_ && isRegistered()) {
    return;
  }
  // A service that left took the registration with it; a new owner needs a new one.
  subscription_.reset();
  registeredOwner_.clear();
  if (!owner.empty() && subscribeAndRegister() && onRegistered_) {
    onRegistered_();
  }
}

bool PowerClient::subscribeAndRegister() {
  // The bus daemon routes a broadcast only when the sender owns the service's name, but a signal
  // addressed to this connection arrives whatever the rule says, and sd-bus cannot check a
  // well-known sender itself. So each message is also checked against the name's owner.
  SignalRule rule{
      .sender = PowerServiceName, .path = PowerPath, .interface = PowerInterface, .member = PowerMessageMember};
  auto onSignal = [this](const BusSignal& signal) {
    if (signal.signature != "ux" || bus_.nameOwner(PowerServiceName) != signal.sender) {
      return;
    }
    onPowerMessage_(std::get<uint32_t>(signal.values[0]), std::get<int64_t>(signal.values[1]));
  };
  // The owner is read before registering: should the name change hands meanwhile, the watch
  // reports an owner other than this one and the registration is made again.
  std::string owner = bus_.nameOwner(PowerServiceName).value_or("");
  // Observe before registering, so that no message sent right after the registration is missed.
  auto subscription = bus_.observeSignals(rule, std::move(onSignal));
  if (owner.empty() || !subscription->isActive() || !bus_.callMethod(powerService, PowerRegisterMember)) {
    return false;
  }
  subscription_ = std::move(subscription);
  registeredOwner_ = owner;
  return true;
}

bool PowerClient::deregister() {
  serviceWatch_.reset();
  subscription_.reset();
  registeredOwner_.clear();
  return bus_.callMethod(powerService, PowerDeregisterMember).has_value();
}

bool PowerClient::allowPowerChange(int64_t argument) {
  return bus_.callMethod(powerService, PowerAllowPowerChangeMember, {argument}).has_value();
}

bool PowerClient::schedulePowerUp(double date) {
  return bus_.callMethod(powerService, PowerSchedulePowerUpMember, {date}).has_value();
}

}  // namespace platform
