#pragma once

#include <string>
#include <vector>

#include "platform/bus/BusValue.h"

namespace platform {

// Which signals an observer receives. Empty fields match anything; arg0 matches a first
// argument that is a string. A sender that is a well-known name matches its current owner.
struct SignalRule {
  std::string sender{};
  std::string path{};
  std::string interface {};
  std::string member{};
  std::string arg0{};
};

// A signal as it arrived. The sender is the unique name of the connection that sent it, which
// the bus daemon fills in and the sender cannot choose.
struct BusSignal {
  std::string sender;
  std::string path;
  std::string interface;
  std::string member;
  std::string signature;
  std::vector<BusValue> values;
};

// The match rule the bus daemon understands for a SignalRule.
std::string signalMatchRule(const SignalRule& rule);

}  // namespace platform
