#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {
class BusSubscription;
class HandsetBus;
class RunLoop;
}  // namespace platform

namespace e2e {

// The test's own connection to a handset's bus: it records every system-wide notification
// posted there, in order of arrival, and can send what the system would send.
class BusRecorder {
 public:
  explicit BusRecorder(const std::string& busAddress);
  ~BusRecorder();
  BusRecorder(const BusRecorder&) = delete;
  BusRecorder& operator=(const BusRecorder&) = delete;

  bool isActive() const;
  // Takes in what arrived until the name was seen (compared without regard to case), at most
  // for the given time; whether it was seen.
  bool waitFor(const std::string& name, double seconds);
  // Takes in what arrives for the given time.
  void listen(double seconds);
  const std::vector<std::string>& names() const { return names_; }
  // Where the name was first seen; -1 when it was not.
  int indexOf(const std::string& name) const;
  void clear() { names_.clear(); }

  void postNotification(const std::string& name);
  void postPreferenceNotice(const std::string& domain, const std::string& key);

 private:
  std::unique_ptr<platform::RunLoop> loop_;
  std::unique_ptr<platform::HandsetBus> bus_;
  std::unique_ptr<platform::BusSubscription> subscription_;
  std::vector<std::string> names_;
};

}  // namespace e2e
