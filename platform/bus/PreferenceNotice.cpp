/*
 * Sends and receives preference-change notices as bus signals that carry a domain and a key. post
 * emits the signal and ignores whether the emit succeeded. observe subscribes by interface and
 * member, and hands each well-formed signal to the callback.
 */
#include "platform/bus/PreferenceNotice.h"

#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"

namespace platform {

PreferenceNotice::PreferenceNotice(HandsetBus& bus) : bus_(bus) {}

void PreferenceNotice::post(const std::string& domain, const std::string& key) {
  (void)bus_.emitSignal(PreferencesPath, PreferencesInterface, PreferencesChangedMember, {domain, key});
}

std::unique_ptr<BusSubscription> PreferenceNotice::observe(
    std::function<void(const std::string& domain, const std::string& key)> onPreferenceChanged) {
  SignalRule rule{.interface = PreferencesInterface, .member = PreferencesChangedMember};
  return bus_.observeSignals(rule, [onPreferenceChanged = std::move(onPreferenceChanged)](const BusSignal& signal) {
    // The signature check comes first because the two std::get calls assume two string values. A
    // signal of any other shape is passed over silently.
    if (signal.signature == "ss") {
      onPreferenceChanged(std::get<std::string>(signal.values[0]), std::get<std::string>(signal.values[1]));
    }
  });
}

}  // namespace platform
