/*
 * Installs a D-Bus match rule on a connection and hands each matching signal to an observer.
 * create() keeps the loop and callback in State, turns the SignalRule into match text and
 * registers onMessage with State as userdata; the slot is kept only if registration succeeds,
 * which is what isActive() reports. onMessage decodes the message into a BusSignal and runs the
 * callback through the loop's invoke.
 */
#include "platform/bus/BusSubscription.h"

#include <optional>
#include <string>

#include "platform/bus/BusConnection.h"
#include "platform/bus/BusMessageCodec.h"
#include "platform/bus/RunLoopCore.h"

namespace platform {

struct BusSubscription::State {
  RunLoopCore* loop = nullptr;
  // Empty when there is no bus or sd_bus_add_match failed.
  BusSlotHandle slot;
  std::function<void(const BusSignal&)> onSignal;
};

namespace {

std::string textOrEmpty(const char* text) { return text != nullptr ? text : ""; }

int onMessage(sd_bus_message* message, void* userdata, sd_bus_error* error) {
  auto* state = static_cast<BusSubscription::State*>(userdata);
  // A signal carrying a type readValues cannot hold is dropped without notice.
  std::optional<std::vector<BusValue>> values = readValues(message);
  if (!values) {
    // 0 leaves the message to any other handlers on the connection.
    return 0;
  }
  BusSignal signal{
      textOrEmpty(sd_bus_message_get_sender(message)),       textOrEmpty(sd_bus_message_get_path(message)),
      textOrEmpty(sd_bus_message_get_interface(message)),    textOrEmpty(sd_bus_message_get_member(message)),
      textOrEmpty(sd_bus_message_get_signature(message, 1)), std::move(*values)};
  // The observer may end the subscription from its callback, and the state with it.
  RunLoopCore* loop = state->loop;
  std::function<void(const BusSignal&)> onSignal = state->onSignal;
  // Capturing locals by reference relies on invoke running the lambda before it returns, as
  // onMethodCall also does.
  loop->invoke([&onSignal, &signal] { onSignal(signal); });
  return 0;
}

}  // namespace

std::unique_ptr<BusSubscription> BusSubscription::create(BusConnection& connection, const SignalRule& rule,
                                                         std::function<void(const BusSignal&)> onSignal) {
  auto state = std::make_unique<State>();
  state->loop = &connection.loop();
  state->onSignal = std::move(onSignal);
  sd_bus_slot* slot = nullptr;
  std::string match = signalMatchRule(rule);
  if (connection.bus() != nullptr &&
      sd_bus_add_match(connection.bus(), &slot, match.c_str(), onMessage, state.get()) >= 0) {
    state->slot.reset(slot);
  }
  return std::make_unique<BusSubscription>(std::move(state));
}

BusSubscription::BusSubscription(std::unique_ptr<State> state) : state_(std::move(state)) {}

BusSubscription::~BusSubscription() = default;

bool BusSubscription::isActive() const { return static_cast<bool>(state_->slot); }

}  // namespace platform
