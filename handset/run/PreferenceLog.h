#pragma once

#include <memory>

namespace platform {
class BusSubscription;
class HandsetBus;
}  // namespace platform

namespace handset {

// Appends every preference change notice seen on the handset bus to the preferences log:
// "YYYY-MM-DD HH:MM:SS +HHMM DOMAIN KEY", in the handset's local time.
class PreferenceLog {
 public:
  explicit PreferenceLog(platform::HandsetBus& bus);
  ~PreferenceLog();
  PreferenceLog(const PreferenceLog&) = delete;
  PreferenceLog& operator=(const PreferenceLog&) = delete;

  bool isActive() const;

 private:
  std::unique_ptr<platform::BusSubscription> subscription_;
};

}  // namespace handset
