#pragma once

#include <functional>
#include <memory>

#include "platform/bus/BusSignal.h"

namespace platform {

class BusConnection;

// Signals received for an observer while this object lives; destroying it removes the match
// from the bus. Without a bus it is inert.
class BusSubscription {
 public:
  struct State;

  // Installs the match rule and waits for the bus daemon to confirm it, so a signal sent after
  // this returns reaches the observer. Signals whose arguments are not all of basic types are
  // not delivered.
  static std::unique_ptr<BusSubscription> create(BusConnection& connection, const SignalRule& rule,
                                                 std::function<void(const BusSignal&)> onSignal);

  explicit BusSubscription(std::unique_ptr<State> state);
  ~BusSubscription();
  BusSubscription(const BusSubscription&) = delete;
  BusSubscription& operator=(const BusSubscription&) = delete;

  // Whether the match is installed on a bus.
  bool isActive() const;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
