#pragma once

#include <string>

namespace ui {

// The handset's identity, from "$ROOT/private/var/run/handset/hardware.plist"; a value that is
// absent (or not a string, or no file at all) reads as "".
class Device {
 public:
  // Reads the file afresh.
  static Device currentDevice();

  const std::string& uniqueIdentifier() const { return uniqueIdentifier_; }
  const std::string& model() const { return model_; }
  const std::string& name() const { return name_; }
  const std::string& systemName() const { return systemName_; }
  const std::string& systemVersion() const { return systemVersion_; }

 private:
  std::string uniqueIdentifier_;
  std::string model_;
  std::string name_;
  std::string systemName_;
  std::string systemVersion_;
};

}  // namespace ui
