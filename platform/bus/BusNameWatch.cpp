#include "platform/bus/BusNameWatch.h"

#include <variant>

#include "platform/bus/HandsetBus.h"

namespace platform {

BusNameWatch::BusNameWatch(HandsetBus& bus, const std::string& name,
                           std::function<void(const std::string& owner)> onOwnerChanged) {
  // The bus daemon announces every change of hands as NameOwnerChanged(name, old owner, new
  // owner); it alone owns the sender's name, so nobody else can fake the announcement.
  SignalRule rule{.sender = "org.freedesktop.DBus",
                  .path = "/org/freedesktop/DBus",
                  .interface = "org.freedesktop.DBus",
                  .member = "NameOwnerChanged",
                  .arg0 = name};
  subscription_ = bus.observeSignals(rule, [name, onOwnerChanged = std::move(onOwnerChanged)](const BusSignal& signal) {
    if (signal.signature != "sss" || std::get<std::string>(signal.values[0]) != name) {
      return;
    }
    onOwnerChanged(std::get<std::string>(signal.values[2]));
  });
}

}  // namespace platform
