#pragma once

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/bus/BusValue.h"

namespace platform {

// A method call received by a BusService, handed to the method's callback. The callback answers
// it with reply() or replyError(), or keeps it (by moving it away) to answer later. A call that
// is destroyed unanswered gets an empty reply, so no caller waits in vain.
class BusMethodCall {
 public:
  struct State;

  explicit BusMethodCall(std::unique_ptr<State> state);
  ~BusMethodCall();
  BusMethodCall(BusMethodCall&& other) noexcept;
  BusMethodCall& operator=(BusMethodCall&& other) noexcept;

  // The unique name of the caller, which the bus daemon fills in and the caller cannot choose.
  const std::string& sender() const;
  const std::string& member() const;
  // The arguments, already checked against the method's signature.
  const std::vector<BusValue>& arguments() const;
  // The caller's process, asked of the bus daemon.
  std::optional<pid_t> senderPid() const;

  bool reply(const std::vector<BusValue>& values = {});
  // An error reply, for instance "org.freedesktop.DBus.Error.InvalidArgs".
  bool replyError(const std::string& name, const std::string& message);
  bool isAnswered() const;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
