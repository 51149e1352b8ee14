#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bus/BusMethodCall.h"
#include "platform/bus/BusValue.h"

namespace platform {

class HandsetBus;

// One interface of an object that a program serves on the handset bus: its methods, whose
// callbacks run on the program's loop, and the signals it emits. Methods and signals are
// declared first, then the object is published; destroying the service withdraws it.
//
// Anyone on the bus may call the methods; a method that must know its caller asks the call
// (sender(), senderPid()). A service lives no longer than its HandsetBus.
class BusService {
 public:
  struct State;

  BusService(HandsetBus& bus, std::string path, std::string interface);
  ~BusService();
  BusService(const BusService&) = delete;
  BusService& operator=(const BusService&) = delete;

  // Declares a method with D-Bus signatures for its arguments and its reply ("ux", "" for none).
  // Calls whose arguments do not match are answered with an error by the bus library and never
  // reach the callback. False after publish() or for a member declared twice.
  bool addMethod(const std::string& member, const std::string& argumentSignature, const std::string& replySignature,
                 std::function<void(BusMethodCall&)> onCall);
  // Declares a signal, so that the object describes it to callers that introspect it.
  bool addSignal(const std::string& member, const std::string& signature);
  // Exports the object on the bus; false without a bus or when the path and interface are
  // served already on this connection.
  bool publish();
  bool isPublished() const;

  // Emits one of the object's signals to every observer, or only to the named connection.
  bool emitSignal(const std::string& member, const std::vector<BusValue>& values, const std::string& destination = {});

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
