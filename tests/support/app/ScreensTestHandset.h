#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlistValue.h"
#include "platform/TempDirectory.h"

namespace platform {
class BusSubscription;
class HandsetBus;
class RunLoop;
class SystemNotificationCenter;
class TestBus;
}  // namespace platform

namespace ui {
class Application;
class HeadlessDriver;
}  // namespace ui

class MainTableController;

// One system-wide post of the app, with the watched file as it was at that moment.
struct ScreenPost {
  std::string name;
  std::string watchedFile;
};

// The app on a handset laid out by `handset init` in a temporary directory: a private bus, the
// app's records connected to it, a second connection that records every post, and the app
// launched in a headless window that the test drives by keys. Everything starts afresh.
class ScreensTestHandset {
 public:
  // beforeLaunch may change the handset's files before the app reads them.
  explicit ScreensTestHandset(const std::function<void(ScreensTestHandset&)>& beforeLaunch = nullptr);
  ~ScreensTestHandset();

  bool isReady() const { return isReady_; }
  ui::HeadlessDriver& driver() { return *driver_; }
  MainTableController& mainScreen();

  std::string file(const std::string& handsetPath) const;
  platform::PlistValue read(const std::string& handsetPath) const;
  void write(const std::string& handsetPath, const platform::PlistValue& dictionary);
  // Sets one key of a dictionary file, as the daemon writes its own state.
  void setKey(const std::string& handsetPath, const std::string& key, const platform::PlistValue& value);

  // Each post of the app records the watched file as it is at that moment.
  void watch(const std::string& handsetPath) { watched_ = handsetPath; }
  // What the app posted since the last call, in order.
  std::vector<ScreenPost> posts();
  std::vector<std::string> postedNames();
  // What arrived on the bus from the app since the last call (waits until the bus delivered it).
  std::vector<std::string> busNames();
  // Posts as the daemon would, then runs the loop until the app has received it.
  bool postFromOutside(const std::string& name);

 private:
  void settle();

  platform::TempDirectory directory_{"hushwell-app-screens"};
  std::unique_ptr<platform::ScopedHandsetRoot> root_;
  std::unique_ptr<platform::TestBus> testBus_;
  std::unique_ptr<platform::RunLoop> loop_;
  std::unique_ptr<platform::HandsetBus> appBus_;
  std::unique_ptr<platform::SystemNotificationCenter> appCenter_;
  std::unique_ptr<platform::HandsetBus> recorderBus_;
  std::unique_ptr<platform::BusSubscription> recording_;
  std::unique_ptr<platform::BusSubscription> appReceiving_;
  std::unique_ptr<ui::Application> application_;
  std::unique_ptr<ui::HeadlessDriver> driver_;
  std::optional<std::string> watched_;
  std::vector<ScreenPost> posts_;
  std::vector<std::string> busNames_;
  std::vector<std::string> appReceived_;
  // Posted from outside: the recorder hears these too, and they are not the app's.
  std::vector<std::string> outsidePosts_;
  bool isReady_ = false;
};
