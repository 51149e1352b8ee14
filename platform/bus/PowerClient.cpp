#include "platform/bus/PowerClient.h"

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
  // The bus daemon routes a broadcast only when the sender owns the service's name, but a signal
  // addressed to this connection arrives whatever the rule says, and sd-bus cannot check a
  // well-known sender itself. So each message is also checked against the name's owner.
  SignalRule rule{.sender = PowerServiceName, .path = PowerPath, .interface = PowerInterface,
                  .member = PowerMessageMember};
  auto onSignal = [this, onPowerMessage = std::move(onPowerMessage)](const BusSignal& signal) {
    if (signal.signature != "ux" || bus_.nameOwner(PowerServiceName) != signal.sender) {
      return;
    }
    onPowerMessage(std::get<uint32_t>(signal.values[0]), std::get<int64_t>(signal.values[1]));
  };
  // Observe before registering, so that no message sent right after the registration is missed.
  auto subscription = bus_.observeSignals(rule, std::move(onSignal));
  if (!subscription->isActive() || !bus_.callMethod(powerService, PowerRegisterMember)) {
    return false;
  }
  subscription_ = std::move(subscription);
  return true;
}

bool PowerClient::deregister() {
  subscription_.reset();
  return bus_.callMethod(powerService, PowerDeregisterMember).has_value();
}

bool PowerClient::allowPowerChange(int64_t argument) {
  return bus_.callMethod(powerService, PowerAllowPowerChangeMember, {argument}).has_value();
}

bool PowerClient::schedulePowerUp(double date) {
  return bus_.callMethod(powerService, PowerSchedulePowerUpMember, {date}).has_value();
}

}  // namespace platform
