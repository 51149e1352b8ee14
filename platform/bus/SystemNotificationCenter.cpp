/*
 * Posts and observes named system notifications as one-string bus signals. An optional filter
 * compares names ignoring ASCII case.
 */
#include "platform/bus/SystemNotificationCenter.h"

#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"

namespace platform {
namespace {

// Only ASCII A to Z are mapped. Every other byte, including those of multi-byte UTF-8 characters,
// compares exactly.
char lowered(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

}  // namespace

SystemNotificationCenter::SystemNotificationCenter(HandsetBus& bus) : bus_(bus) {}

void SystemNotificationCenter::post(const std::string& name) {
  (void)bus_.emitSignal(NotifyPath, NotifyInterface, NotifyPostMember, {name});
}

std::unique_ptr<BusSubscription> SystemNotificationCenter::observe(
    std::function<void(const std::string& name)> onNotification) {
  // Anyone may post, so the sender is not checked; the path is not either, only the interface
  // and the member name a notification.
  SignalRule rule{.interface = NotifyInterface, .member = NotifyPostMember};
  return bus_.observeSignals(rule, [onNotification = std::move(onNotification)](const BusSignal& signal) {
    // Other signatures are skipped before front() and std::get, which assume exactly one string
    // value.
    if (signal.signature == "s") {
      onNotification(std::get<std::string>(signal.values.front()));
    }
  });
}

std::unique_ptr<BusSubscription> SystemNotificationCenter::observe(
    const std::string& name, std::function<void(const std::string& name)> onNotification) {
  return observe([name, onNotification = std::move(onNotification)](const std::string& posted) {
    if (isSameNotificationName(posted, name)) {
      // The callback gets the name as posted, which may differ in case from the name asked for.
      onNotification(posted);
    }
  });
}

bool isSameNotificationName(std::string_view first, std::string_view second) {
  // Lengths are compared first because differing lengths never match. Foo.Bar matches foo.bar, but
  // foo.bar and foo.ba do not match.
  if (first.size() != second.size()) {
    return false;
  }
  for (std::size_t index = 0; index < first.size(); ++index) {
    if (lowered(first[index]) != lowered(second[index])) {
      return false;
    }
  }
  return true;
}

}  // namespace platform
