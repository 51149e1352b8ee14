#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/ScreenRows.h"
#include "platform/PlistValue.h"
#include "platform/TempDirectory.h"

namespace platform {
class BusSubscription;
class HandsetBus;
class RunLoop;
class SystemNotificationCenter;
class TestBus;
}  // namespace platform

// The rows the records build, as the tests see them: what kind of row, with which title, key and
// record. The screens define the real classes.
class BaseCell {
 public:
  std::string kind;
  std::string title;
  std::string key;
  const void* record = nullptr;
  std::optional<std::string> nextControllerName;
  SectionList nextDataSource;
};

class Section {
 public:
  std::string header;
  std::vector<CellPointer> cells;
};

// One system-wide post of the app, with the bytes of the watched file at the moment of posting.
struct RecordedPost {
  std::string name;
  std::string watchedFile;
};

// A handset laid out by `handset init` in a temporary directory, a private bus with the app's
// records connected to it and a second connection that records every post, and records that
// start afresh.
class RecordsTestHandset {
 public:
  RecordsTestHandset();
  ~RecordsTestHandset();

  std::string file(const std::string& handsetPath) const;
  platform::PlistValue read(const std::string& handsetPath) const;
  std::string bytes(const std::string& handsetPath) const;
  void write(const std::string& handsetPath, const platform::PlistValue& dictionary);
  void writeBytes(const std::string& handsetPath, const std::string& content);

  // Each post of the app records the watched file as it is at that moment.
  void watch(const std::string& handsetPath) { watched_ = handsetPath; }
  // Everything the app posted on the bus since the last call, in order of arrival.
  std::vector<RecordedPost> posts();
  std::vector<std::string> postedNames();
  // What arrived from the app's posts on the bus since the last call.
  std::vector<std::string> busNames();
  // In-app notifications since the last call, with whether the model sent them.
  std::vector<std::string> inAppNames();
  std::vector<const void*> inAppSenders() const { return inAppSenders_; }

  // Posts as another program would.
  void postFromOutside(const std::string& name);
  // Runs the loop until the recorder received what the app posted so far.
  void settle();
  // Runs the loop until the app passed on that many in-app notifications; false on timing out.
  bool waitForInApp(std::size_t count);

  bool isReady() const;

 private:
  platform::TempDirectory directory_{"hushwell-app-model"};
  std::unique_ptr<platform::ScopedHandsetRoot> root_;
  std::unique_ptr<platform::TestBus> testBus_;
  std::unique_ptr<platform::RunLoop> loop_;
  std::unique_ptr<platform::HandsetBus> appBus_;
  std::unique_ptr<platform::SystemNotificationCenter> appCenter_;
  std::unique_ptr<platform::HandsetBus> recorderBus_;
  std::unique_ptr<platform::BusSubscription> recording_;
  std::optional<std::string> watched_;
  std::vector<RecordedPost> posts_;
  std::vector<std::string> busNames_;
  std::vector<std::string> inAppNames_;
  std::vector<const void*> inAppSenders_;
  bool isInitialised_ = false;
};

// Finds the row of a kind and title in a list of sections; null when there is none.
CellPointer FindRow(const SectionList& sections, const std::string& kind, const std::string& title = "");
