/*
 * Gives model tests an in-process handset. It provides a laid-out root, a test bus, and two
 * connections on one run loop: one the app's outlets post through, and one that records every
 * system notification seen on the bus. Posts made through the inter-process outlets are captured
 * together with the watched file's bytes at that moment. Screen rows are built by RecordingRows,
 * and in-app notifications are recorded by name and sender. posts(), busNames() and inAppNames()
 * hand over what was recorded and clear it; busNames() first settles, so everything posted before
 * has arrived. The model classes' testing resets run on construction and destruction, so each test
 * starts without records.
 */
#include "tests/support/app/RecordsTestHandset.h"

#include <cstdlib>

#include "app/model/Calendar.h"
#include "app/model/CalenderSchedule.h"
#include "app/model/InAppNotifications.h"
#include "app/model/InterProcessOutlets.h"
#include "app/model/ManualSchedule.h"
#include "app/model/Model.h"
#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/LocalizedStrings.h"
#include "platform/PlistFile.h"
#include "platform/bus/BusSubscription.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "platform/ui/NotificationCenter.h"
#include "shared/Paths.h"
#include "tests/fixtures/RunProcess.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestLoop.h"

namespace {

// Posted by settle() and stripped again from the recorded bus names.
constexpr const char* SettledMarker = "net.hushwell.test.settled";
// Seconds each run-loop wait is given.
constexpr double Watchdog = 10;

// Rows that remember how they were made.
class RecordingRows : public ScreenRows {
 public:
  // Each call gives a fresh section that holds only its header.
  SectionPointer initWithHeader(const std::string& header) override {
    auto section = std::make_shared<Section>();
    section->header = header;
    return section;
  }
  void addCell(Section& section, CellPointer cell) override { section.cells.push_back(std::move(cell)); }
  // Removes every entry equal to this pointer.
  void removeCell(Section& section, const CellPointer& cell) override { std::erase(section.cells, cell); }
  CellPointer ProfileCell(const std::string& title, Profile& profile) override {
    return row("BaseCell", title, "", &profile, "ProfileViewController");
  }
  CellPointer OnOffCell(const std::string& title, const std::string& boolTag, BaseDictionary& record) override {
    return row("OnOffCell", title, boolTag, &record);
  }
  CellPointer CheckmarkCell(const std::string& title, const std::string& boolTag, BaseDictionary& record) override {
    return row("CheckmarkCell", title, boolTag, &record);
  }
  CellPointer ScheduleTimeCell(const std::string& title, const std::optional<std::string>& nextControllerName,
                               SectionList nextDataSource, const std::string& intTag, BaseDictionary& record) override {
    CellPointer cell = row("ScheduleTimeCell", title, intTag, &record, nextControllerName);
    cell->nextDataSource = std::move(nextDataSource);
    return cell;
  }
  CellPointer MultipleTimeCell(std::shared_ptr<Schedule> schedule) override {
    // The schedule's id stands in as the title.
    return row("MultipleTimeCell", schedule->ScheduleId(), "", schedule.get(), schedule->ViewControllerClassName());
  }
  CellPointer NameCell(Schedule& schedule) override { return row("NameCell", "", "", &schedule); }
  CellPointer SceduleRepeatStringCell(Schedule& schedule) override {
    return row("SceduleRepeatStringCell", "", "", &schedule);
  }
  CellPointer ScheduleNameCell(Schedule& schedule) override { return row("ScheduleNameCell", "", "", &schedule); }
  CellPointer ProfileNameCell(Profile& profile) override { return row("ProfileNameCell", "", "", &profile); }
  CellPointer TextViewCell(const std::string& title) override { return row("TextViewCell", title, "", nullptr); }

 private:
  // kind names the factory method that made the row, key holds its tag, and record is a non-owning
  // address of the object the row shows.
  static CellPointer row(const std::string& kind, const std::string& title, const std::string& key, const void* record,
                         std::optional<std::string> next = std::nullopt) {
    auto cell = std::make_shared<BaseCell>();
    cell->kind = kind;
    cell->title = title;
    cell->key = key;
    cell->record = record;
    cell->nextControllerName = std::move(next);
    return cell;
  }
};

// The rows and outlets are cleared too, because the outlet's post wrapper captures this harness
// and must not outlive it.
void forgetRecords() {
  CalenderSchedule::ResetForTesting();
  ManualSchedule::ResetForTesting();
  Schedule::ResetForTesting();
  Profile::ResetForTesting();
  Calendar::ResetForTesting();
  Model::ResetForTesting();
  SetScreenRows(nullptr);
  SetInterProcessOutlets({});
}

}  // namespace

// Resetting first drops records left behind by an earlier test.
RecordsTestHandset::RecordsTestHandset() {
  forgetRecords();
  std::string root = directory_.file("phone");
  auto init = fixtures::runProcess({std::string(std::getenv("HUSHWELL_BUILD_DIR")) + "/handset/handset", "init", root});
  // When init fails, isInitialised_ stays false and nothing else is set up.
  if (init.exitStatus != 0) {
    return;
  }
  root_ = std::make_unique<platform::ScopedHandsetRoot>(root);
  ui::setMainBundlePath(platform::handsetPath(AppBundlePath));
  testBus_ = std::make_unique<platform::TestBus>();
  loop_ = std::make_unique<platform::RunLoop>();
  // The app and the recorder have separate connections on the same loop, so the app's posts reach
  // the recorder over the bus.
  appBus_ = std::make_unique<platform::HandsetBus>(*loop_);
  appCenter_ = std::make_unique<platform::SystemNotificationCenter>(*appBus_);
  recorderBus_ = std::make_unique<platform::HandsetBus>(*loop_);
  // The observation handle is kept in recording_; a null handle leaves the harness not ready.
  recording_ = platform::SystemNotificationCenter(*recorderBus_).observe([this](const std::string& name) {
    busNames_.push_back(name);
  });

  InterProcessOutlets outlets = InterProcessOutletsFor(*appCenter_);
  auto post = outlets.post;
  // The real post still runs, after the name and the watched file's bytes at that moment are
  // recorded. With nothing watched, the bytes are "".
  outlets.post = [this, post](const std::string& name) {
    posts_.push_back({name, watched_ ? bytes(*watched_) : ""});
    post(name);
  };
  SetInterProcessOutlets(outlets);
  SetScreenRows(std::make_unique<RecordingRows>());
  for (const char* name :
       {AutomaticValueChangedInAppNotification, AppStatusChangedInAppNotification, ManualSwitchedOnInAppNotification,
        ByPassSilentSwitchFixDoneInAppNotification, ActiveScheduleChangedInAppNotification}) {
    // Registered with this as the observer, so the destructor's removeObserver(this) drops all of
    // them.
    ui::NotificationCenter::defaultCenter().addObserver(this, name, [this](const ui::Notification& notification) {
      inAppNames_.push_back(notification.name);
      inAppSenders_.push_back(notification.sender);
    });
  }
  // Ready only when both buses are up and the recorder is observing.
  isInitialised_ = testBus_->isRunning() && appBus_->isConnected() && recording_ != nullptr;
}

RecordsTestHandset::~RecordsTestHandset() {
  ui::NotificationCenter::defaultCenter().removeObserver(this);
  forgetRecords();
}

bool RecordsTestHandset::isReady() const { return isInitialised_; }

std::string RecordsTestHandset::file(const std::string& handsetPath) const {
  return platform::handsetPath(handsetPath);
}

platform::PlistValue RecordsTestHandset::read(const std::string& handsetPath) const {
  // A plain "unreadable" string, rather than an empty dictionary, lets a test tell a failed read
  // from an empty file.
  return platform::readPlistDictionary(file(handsetPath)).value_or(platform::PlistValue("unreadable"));
}

std::string RecordsTestHandset::bytes(const std::string& handsetPath) const {
  // "(none)" marks a file that could not be read.
  return platform::readFile(file(handsetPath)).value_or("(none)");
}

void RecordsTestHandset::write(const std::string& handsetPath, const platform::PlistValue& dictionary) {
  (void)platform::writePlistAtomically(file(handsetPath), dictionary);
}

void RecordsTestHandset::writeBytes(const std::string& handsetPath, const std::string& content) {
  (void)platform::writeFileAtomically(file(handsetPath), content);
}

void RecordsTestHandset::settle() {
  // Posts from one connection arrive in order: once the marker is in, so is everything before it.
  appCenter_->post(SettledMarker);
  (void)platform::runUntil(
      *loop_, [this] { return !busNames_.empty() && busNames_.back() == SettledMarker; }, Watchdog);
  // Every copy of the marker is removed, so tests see only their own names.
  std::erase(busNames_, std::string(SettledMarker));
}

// The count includes names recorded since the last inAppNames(), not only new ones.
bool RecordsTestHandset::waitForInApp(std::size_t count) {
  return platform::runUntil(
      *loop_, [this, count] { return inAppNames_.size() >= count; }, Watchdog);
}

std::vector<RecordedPost> RecordsTestHandset::posts() {
  std::vector<RecordedPost> taken;
  // The swap hands over the recorded posts and leaves the list empty for the next call.
  taken.swap(posts_);
  return taken;
}

std::vector<std::string> RecordsTestHandset::postedNames() {
  std::vector<std::string> names;
  for (const RecordedPost& post : posts()) {
    names.push_back(post.name);
  }
  return names;
}

std::vector<std::string> RecordsTestHandset::busNames() {
  settle();
  std::vector<std::string> taken;
  taken.swap(busNames_);
  return taken;
}

std::vector<std::string> RecordsTestHandset::inAppNames() {
  std::vector<std::string> taken;
  taken.swap(inAppNames_);
  // Senders are cleared with the names so the two lists stay aligned.
  inAppSenders_.clear();
  return taken;
}

void RecordsTestHandset::postFromOutside(const std::string& name) {
  // Sent over the recorder's connection rather than the app's.
  platform::SystemNotificationCenter(*recorderBus_).post(name);
}

// Returns the first row, section by section, with this kind; an empty title matches any title, and
// nullptr means no match.
CellPointer FindRow(const SectionList& sections, const std::string& kind, const std::string& title) {
  for (const SectionPointer& section : sections) {
    for (const CellPointer& cell : section->cells) {
      if (cell->kind == kind && (title.empty() || cell->title == title)) {
        return cell;
      }
    }
  }
  return nullptr;
}
