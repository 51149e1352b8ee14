/*
 * Turns each request into sd-bus calls on the one BusConnection built on the loop's core. Signals
 * and method calls are built as messages, filled by appendValues and sent, and replies are read
 * back by readValues. Every method first checks for a missing bus and then answers false, empty or
 * nullopt, so without a bus each request fails without throwing. Name queries go through
 * nameCreds, which asks the bus daemon for only the credential fields in the mask.
 */
#include "platform/bus/HandsetBus.h"

#include <cerrno>

#include "platform/bus/BusConnection.h"
#include "platform/bus/BusMessageCodec.h"
#include "platform/bus/RunLoop.h"

namespace platform {
namespace {

// Null without a bus or when the query fails, for instance when nobody owns the name.
BusCredsHandle nameCreds(sd_bus* bus, const std::string& name, uint64_t mask) {
  sd_bus_creds* creds = nullptr;
  if (bus == nullptr || sd_bus_get_name_creds(bus, name.c_str(), mask, &creds) < 0) {
    return nullptr;
  }
  return BusCredsHandle(creds);
}

}  // namespace

HandsetBus::HandsetBus(RunLoop& loop) : connection_(std::make_unique<BusConnection>(loop.core())) {}

HandsetBus::~HandsetBus() = default;

bool HandsetBus::isConnected() const { return connection_->bus() != nullptr; }

std::string HandsetBus::uniqueName() const {
  const char* name = nullptr;
  if (connection_->bus() == nullptr || sd_bus_get_unique_name(connection_->bus(), &name) < 0) {
    return {};
  }
  return name;
}

bool HandsetBus::emitSignal(const std::string& path, const std::string& interface, const std::string& member,
                            const std::vector<BusValue>& values, const std::string& destination) {
  sd_bus* bus = connection_->bus();
  sd_bus_message* created = nullptr;
  if (bus == nullptr || sd_bus_message_new_signal(bus, &created, path.c_str(), interface.c_str(), member.c_str()) < 0) {
    return false;
  }
  // From here the handle holds the message, so each early return below drops it.
  BusMessageHandle message(created);
  // An empty destination leaves the signal a broadcast; otherwise only the named connection
  // receives it.
  if (!destination.empty() && sd_bus_message_set_destination(message.get(), destination.c_str()) < 0) {
    return false;
  }
  // Short-circuits: a value that fails to append means nothing is sent.
  return appendValues(message.get(), values) && sd_bus_send(bus, message.get(), nullptr) >= 0;
}

std::unique_ptr<BusSubscription> HandsetBus::observeSignals(const SignalRule& rule,
                                                            std::function<void(const BusSignal&)> onSignal) {
  return BusSubscription::create(*connection_, rule, std::move(onSignal));
}

std::optional<std::vector<BusValue>> HandsetBus::callMethod(const BusObject& object, const std::string& member,
                                                            const std::vector<BusValue>& arguments) {
  sd_bus* bus = connection_->bus();
  sd_bus_message* created = nullptr;
  if (bus == nullptr || sd_bus_message_new_method_call(bus, &created, object.service.c_str(), object.path.c_str(),
                                                       object.interface.c_str(), member.c_str()) < 0) {
    return std::nullopt;
  }
  BusMessageHandle call(created);
  if (!appendValues(call.get(), arguments)) {
    return std::nullopt;
  }
  // Only success matters here: the error's details are freed at once, and an error reply gives
  // nullopt like a timeout.
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* received = nullptr;
  // Blocks the caller, not the loop's callbacks, until the reply comes or
  // busCallTimeoutMicroseconds passes.
  int result = sd_bus_call(bus, call.get(), busCallTimeoutMicroseconds, &error, &received);
  sd_bus_error_free(&error);
  if (result < 0) {
    return std::nullopt;
  }
  BusMessageHandle reply(received);
  return readValues(reply.get());
}

bool HandsetBus::requestName(const std::string& name) {
  sd_bus* bus = connection_->bus();
  if (bus == nullptr) {
    return false;
  }
  // Flags 0 neither queues for nor takes over a name held by another connection, so that case
  // fails; -EALREADY means this connection already owns the name and counts as success, as the
  // repeated request in the tests shows.
  int result = sd_bus_request_name(bus, name.c_str(), 0);
  return result >= 0 || result == -EALREADY;
}

bool HandsetBus::releaseName(const std::string& name) {
  sd_bus* bus = connection_->bus();
  return bus != nullptr && sd_bus_release_name(bus, name.c_str()) >= 0;
}

std::optional<std::string> HandsetBus::nameOwner(const std::string& name) {
  BusCredsHandle creds = nameCreds(connection_->bus(), name, SD_BUS_CREDS_UNIQUE_NAME);
  const char* owner = nullptr;
  // A name with no owner fails in nameCreds, so it gives nullopt here as well.
  if (!creds || sd_bus_creds_get_unique_name(creds.get(), &owner) < 0 || owner == nullptr) {
    return std::nullopt;
  }
  return std::string(owner);
}

std::optional<pid_t> HandsetBus::pidOfName(const std::string& name) {
  BusCredsHandle creds = nameCreds(connection_->bus(), name, SD_BUS_CREDS_PID);
  pid_t pid = 0;
  if (!creds || sd_bus_creds_get_pid(creds.get(), &pid) < 0) {
    return std::nullopt;
  }
  return pid;
}

}  // namespace platform
