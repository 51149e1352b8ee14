#pragma once

#include <string>
#include <vector>

#include "platform/bus/BusConnection.h"
#include "platform/bus/BusMethodCall.h"

// Inside the bus layer only: what a BusMethodCall holds.
namespace platform {

struct BusMethodCall::State {
  BusMessageHandle message;
  std::string sender;
  std::string member;
  std::vector<BusValue> arguments;
  bool isAnswered = false;
};

}  // namespace platform
