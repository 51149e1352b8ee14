/*
 * Logs every preference change notice on the bus as a line with its domain and key, for as long as
 * the object lives.
 */
#include "handset/run/PreferenceLog.h"

#include "handset/run/HandsetLog.h"
#include "platform/bus/BusSubscription.h"
#include "platform/bus/PreferenceNotice.h"

namespace handset {

PreferenceLog::PreferenceLog(platform::HandsetBus& bus) {
  subscription_ = platform::PreferenceNotice(bus).observe([](const std::string& domain, const std::string& key) {
    appendLogLine(PreferencesLogFilePath, domain + " " + key);
  });
}

PreferenceLog::~PreferenceLog() = default;

// False when no subscription object was made, or when the one made reports that it is not active.
bool PreferenceLog::isActive() const { return subscription_ && subscription_->isActive(); }

}  // namespace handset
