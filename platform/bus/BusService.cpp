/*
 * Serves one D-Bus interface at one object path through sd-bus. Methods and signals are collected
 * into lists while unpublished; publish() then builds an sd-bus vtable whose entries point at
 * those lists' strings and registers it with the State as userdata. Every method entry shares one
 * handler, onMethodCall, which finds the method by member, decodes the arguments with readValues,
 * wraps the message in a BusMethodCall and runs the callback through the loop's invoke. Declaring
 * is refused once published, so the strings the vtable points into never move.
 */
#include "platform/bus/BusService.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <systemd/sd-bus.h>

#include "platform/bus/BusConnection.h"
#include "platform/bus/BusMessageCodec.h"
#include "platform/bus/BusMethodCallState.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoopCore.h"

namespace platform {
namespace {

// One declared method: its member name, the signatures sd-bus checks calls against, and the
// callback that answers.
struct Method {
  std::string member;
  std::string argumentSignature;
  std::string replySignature;
  std::function<void(BusMethodCall&)> onCall;
};

// A declared signal, kept only so the vtable can describe it.
struct Signal {
  std::string member;
  std::string signature;
};

}  // namespace

// The vtable points into the method and signal lists, which stay unchanged once published.
struct BusService::State {
  // Set once by the constructor; every call and emit goes through this bus.
  HandsetBus* bus = nullptr;
  std::string path;
  std::string interface;
  std::vector<Method> methods;
  std::vector<Signal> signals;
  // Built by publish(); its entries hold c_str() pointers into methods and signals, so those lists
  // must not change while it is registered.
  std::vector<sd_bus_vtable> vtable;
  // Set only when registration succeeds; isPublished() tests it.
  BusSlotHandle slot;
};

namespace {

// Linear search by member name; a null member matches nothing. Used both for the duplicate check
// in addMethod and for dispatch.
const Method* findMethod(const BusService::State& state, const char* member) {
  auto found = std::find_if(state.methods.begin(), state.methods.end(),
                            [member](const Method& method) { return member != nullptr && method.member == member; });
  return found == state.methods.end() ? nullptr : &*found;
}

// Shared handler for every method entry; userdata is the State passed at publish(). The negative
// result of sd_bus_error_set makes sd-bus send that error as the reply.
int onMethodCall(sd_bus_message* message, void* userdata, sd_bus_error* error) {
  auto* state = static_cast<BusService::State*>(userdata);
  const Method* method = findMethod(*state, sd_bus_message_get_member(message));
  // A value type readValues cannot hold yields nullopt and an InvalidArgs reply, as does an
  // unknown member.
  std::optional<std::vector<BusValue>> arguments = readValues(message);
  if (method == nullptr || !arguments) {
    return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "Arguments of an unexpected type");
  }
  auto callState = std::make_unique<BusMethodCall::State>();
  // Takes its own reference, so the call can still be answered after this handler returns, as when
  // the callback moves it away.
  callState->message.reset(sd_bus_message_ref(message));
  const char* sender = sd_bus_message_get_sender(message);
  callState->sender = sender != nullptr ? sender : "";
  callState->member = method->member;
  callState->arguments = std::move(*arguments);
  BusMethodCall call(std::move(callState));
  // The callback may withdraw the service, and the method with it.
  std::function<void(BusMethodCall&)> onCall = method->onCall;
  bool isHandled = false;
  // isHandled becomes true only if onCall returns normally, which tells this handler whether the
  // callback completed.
  state->bus->connection().loop().invoke([&onCall, &call, &isHandled] {
    onCall(call);
    isHandled = true;
  });
  if (!isHandled) {
    // The callback failed (the loop stops for it): the caller learns so, rather than getting the
    // empty success that an unanswered call gets.
    (void)call.replyError(SD_BUS_ERROR_FAILED, "The service failed while answering");
  }
  // 1 marks the message handled; the answer was sent by the callback or by replyError above, or
  // comes later from a kept call.
  return 1;
}

sd_bus_vtable zeroedEntry() {
  // Parts of the union that an entry does not use must be zero.
  sd_bus_vtable entry;
  std::memset(&entry, 0, sizeof entry);
  return entry;
}

// Layout sd-bus expects: START, one METHOD entry per method, one SIGNAL entry per signal, then
// END. Methods Echo and Quiet plus signal Changed give five entries.
std::vector<sd_bus_vtable> makeVtable(const BusService::State& state) {
  std::vector<sd_bus_vtable> vtable;
  sd_bus_vtable start = zeroedEntry();
  start.type = _SD_BUS_VTABLE_START;
  start.x.start.element_size = sizeof(sd_bus_vtable);
  // Declares that entries carry the names field, so each entry below sets it.
  start.x.start.features = _SD_BUS_VTABLE_PARAM_NAMES;
  start.x.start.vtable_format_reference = &sd_bus_object_vtable_format;
  vtable.push_back(start);
  for (const Method& method : state.methods) {
    sd_bus_vtable entry = zeroedEntry();
    entry.type = _SD_BUS_VTABLE_METHOD;
    // Lifts sd-bus's privilege check, so a callback that cares who calls must check the caller
    // itself.
    entry.flags = SD_BUS_VTABLE_UNPRIVILEGED;
    entry.x.method.member = method.member.c_str();
    entry.x.method.signature = method.argumentSignature.c_str();
    entry.x.method.result = method.replySignature.c_str();
    // Every method goes to the same handler, which tells them apart by member name.
    entry.x.method.handler = onMethodCall;
    entry.x.method.names = "";
    vtable.push_back(entry);
  }
  for (const Signal& signal : state.signals) {
    sd_bus_vtable entry = zeroedEntry();
    entry.type = _SD_BUS_VTABLE_SIGNAL;
    entry.x.signal.member = signal.member.c_str();
    entry.x.signal.signature = signal.signature.c_str();
    entry.x.signal.names = "";
    vtable.push_back(entry);
  }
  sd_bus_vtable end = zeroedEntry();
  end.type = _SD_BUS_VTABLE_END;
  vtable.push_back(end);
  return vtable;
}

}  // namespace

BusService::BusService(HandsetBus& bus, std::string path, std::string interface) : state_(std::make_unique<State>()) {
  state_->bus = &bus;
  state_->path = std::move(path);
  state_->interface = std::move(interface);
}

BusService::~BusService() = default;

bool BusService::addMethod(const std::string& member, const std::string& argumentSignature,
                           const std::string& replySignature, std::function<void(BusMethodCall&)> onCall) {
  // A duplicate is refused because dispatch finds only the first match; after publish, a push_back
  // could reallocate and move the strings the vtable points at.
  if (isPublished() || findMethod(*state_, member.c_str()) != nullptr) {
    return false;
  }
  state_->methods.push_back(Method{member, argumentSignature, replySignature, std::move(onCall)});
  return true;
}

bool BusService::addSignal(const std::string& member, const std::string& signature) {
  if (isPublished()) {
    return false;
  }
  state_->signals.push_back(Signal{member, signature});
  return true;
}

bool BusService::publish() {
  // Null when the connection has no bus.
  sd_bus* bus = state_->bus->connection().bus();
  if (bus == nullptr || isPublished()) {
    return false;
  }
  // The vtable is built only now, from the final lists; state_.get() is the userdata onMethodCall
  // casts back.
  state_->vtable = makeVtable(*state_);
  sd_bus_slot* slot = nullptr;
  if (sd_bus_add_object_vtable(bus, &slot, state_->path.c_str(), state_->interface.c_str(), state_->vtable.data(),
                               state_.get()) < 0) {
    // Dropping the table leaves isPublished() false, so declaring and publishing can be tried
    // again.
    state_->vtable.clear();
    return false;
  }
  state_->slot.reset(slot);
  return true;
}

bool BusService::isPublished() const { return static_cast<bool>(state_->slot); }

bool BusService::emitSignal(const std::string& member, const std::vector<BusValue>& values,
                            const std::string& destination) {
  // The bus supplies the sending; this only fixes the object's path and interface.
  return state_->bus->emitSignal(state_->path, state_->interface, member, values, destination);
}

}  // namespace platform
