/*
 * Holds one received method call and lets it be answered once. Either reply or replyError marks
 * the call answered, and from then on both refuse. Destroying or overwriting an unanswered call
 * sends it an empty reply. A moved-from object has no state: its accessors give empty values and
 * it counts as answered.
 */
#include "platform/bus/BusMethodCall.h"

#include "platform/bus/BusConnection.h"
#include "platform/bus/BusMessageCodec.h"
#include "platform/bus/BusMethodCallState.h"

namespace platform {
namespace {

// Returned by reference from a moved-from call, so they must outlive any caller.
const std::string noText;
const std::vector<BusValue> noValues;

}  // namespace

BusMethodCall::BusMethodCall(std::unique_ptr<State> state) : state_(std::move(state)) {}

BusMethodCall::~BusMethodCall() {
  // An unanswered call gets an empty reply before it goes away.
  if (state_ && !state_->isAnswered) {
    (void)reply();
  }
}

BusMethodCall::BusMethodCall(BusMethodCall&& other) noexcept = default;

BusMethodCall& BusMethodCall::operator=(BusMethodCall&& other) noexcept {
  if (this != &other) {
    // The call being replaced is answered before this object takes the other's state.
    if (state_ && !state_->isAnswered) {
      (void)reply();
    }
    state_ = std::move(other.state_);
  }
  return *this;
}

const std::string& BusMethodCall::sender() const { return state_ ? state_->sender : noText; }

const std::string& BusMethodCall::member() const { return state_ ? state_->member : noText; }

const std::vector<BusValue>& BusMethodCall::arguments() const { return state_ ? state_->arguments : noValues; }

std::optional<pid_t> BusMethodCall::senderPid() const {
  sd_bus_creds* queried = nullptr;
  // Any failure to learn the sender's process gives none.
  if (!state_ || sd_bus_query_sender_creds(state_->message.get(), SD_BUS_CREDS_PID, &queried) < 0) {
    return std::nullopt;
  }
  BusCredsHandle creds(queried);
  pid_t pid = 0;
  if (sd_bus_creds_get_pid(creds.get(), &pid) < 0) {
    return std::nullopt;
  }
  return pid;
}

bool BusMethodCall::reply(const std::vector<BusValue>& values) {
  if (!state_ || state_->isAnswered) {
    return false;
  }
  // Marked before the reply is built, so a failed reply still counts as answered and is never
  // retried.
  state_->isAnswered = true;
  sd_bus_message* created = nullptr;
  if (sd_bus_message_new_method_return(state_->message.get(), &created) < 0) {
    return false;
  }
  BusMessageHandle answer(created);
  // With no bus given, sd_bus_send uses the bus the reply message belongs to.
  return appendValues(answer.get(), values) && sd_bus_send(nullptr, answer.get(), nullptr) >= 0;
}

bool BusMethodCall::replyError(const std::string& name, const std::string& message) {
  if (!state_ || state_->isAnswered) {
    return false;
  }
  state_->isAnswered = true;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  (void)sd_bus_error_set(&error, name.c_str(), message.c_str());
  // The error is freed whether or not sending succeeded.
  int result = sd_bus_reply_method_error(state_->message.get(), &error);
  sd_bus_error_free(&error);
  return result >= 0;
}

// A moved-from call counts as answered, so nothing tries to answer it.
bool BusMethodCall::isAnswered() const { return !state_ || state_->isAnswered; }

}  // namespace platform
