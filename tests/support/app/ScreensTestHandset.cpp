/*
 * Sets up the app for screen tests on its own handset. It clears the app's static state, lays out
 * a handset with the `handset init` tool, and starts a private test bus with two connections on
 * one loop: the app's own and a recorder. It wraps the app's post outlet so each post is logged
 * with a snapshot of the watched file, then launches the app with a headless driver on its key
 * window. The recorder also hears the settle marker and posts made from outside; settle removes
 * both before busNames hands the list out. The destructor takes things down in reverse and clears
 * the static state again.
 */
#include "tests/support/app/ScreensTestHandset.h"

#include <algorithm>
#include <cstdlib>

#include "app/model/Calendar.h"
#include "app/model/CalenderSchedule.h"
#include "app/model/InterProcessOutlets.h"
#include "app/model/ManualSchedule.h"
#include "app/model/Model.h"
#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "app/screens/DeploymentSettings.h"
#include "app/screens/HushwellAppDelegate.h"
#include "app/screens/MainTableController.h"
#include "app/screens/ScreenDefinitions.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "platform/bus/BusSubscription.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ReleasePool.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/RunProcess.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestLoop.h"

namespace {

// The name settle posts from the app's connection and waits for at the recorder; it is removed
// from both lists afterwards.
constexpr const char* SettledMarker = "net.hushwell.test.settled";
// Seconds the loop may run while waiting for bus traffic.
constexpr double Watchdog = 10;

// Runs on construction and again on destruction, so each test starts without state from an earlier
// one and leaves none behind.
void forgetApp() {
  ResetScreenDefinitionsForTesting();
  ResetDeploymentSettingsForTesting();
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

// Each early return leaves isReady_ false, so a test checks isReady() before using the driver or
// the main screen.
ScreensTestHandset::ScreensTestHandset(const std::function<void(ScreensTestHandset&)>& beforeLaunch) {
  forgetApp();
  std::string root = directory_.file("phone");
  auto init = fixtures::runProcess({std::string(std::getenv("HUSHWELL_BUILD_DIR")) + "/handset/handset", "init", root});
  // The layout tool failed, so there is no handset root; nothing else is started.
  if (init.exitStatus != 0) {
    return;
  }
  root_ = std::make_unique<platform::ScopedHandsetRoot>(root);
  // beforeLaunch runs once the layout exists and before the bus and the app start, so its file
  // edits are what the app reads at launch.
  if (beforeLaunch) {
    beforeLaunch(*this);
  }
  // The test bus exports its address by default, so it is started before any connection is made.
  testBus_ = std::make_unique<platform::TestBus>();
  loop_ = std::make_unique<platform::RunLoop>();
  appBus_ = std::make_unique<platform::HandsetBus>(*loop_);
  appCenter_ = std::make_unique<platform::SystemNotificationCenter>(*appBus_);
  recorderBus_ = std::make_unique<platform::HandsetBus>(*loop_);
  // Only the subscription is kept; the center is a temporary used to install it.
  recording_ = platform::SystemNotificationCenter(*recorderBus_).observe([this](const std::string& name) {
    busNames_.push_back(name);
  });
  // The app's own connection hears every post too; a post from outside has reached the app
  // when this has seen it.
  appReceiving_ = appCenter_->observe([this](const std::string& name) { appReceived_.push_back(name); });

  // The app's own post is kept and called last, so the snapshot shows the watched file before the
  // post goes out; "(none)" marks an unreadable file and an empty string means nothing is watched.
  InterProcessOutlets outlets = InterProcessOutletsFor(*appCenter_);
  auto post = outlets.post;
  outlets.post = [this, post](const std::string& name) {
    posts_.push_back({name, watched_ ? platform::readFile(file(*watched_)).value_or("(none)") : ""});
    post(name);
  };
  // Installed before the screens are prepared and the app launches, so posts made during launch
  // are recorded too.
  SetInterProcessOutlets(outlets);
  PrepareHushwellScreens();
  application_ = std::make_unique<ui::Application>(std::make_unique<HushwellAppDelegate>());
  application_->finishLaunching();
  // Without a key window there is nothing to drive; driver_ stays null.
  if (ui::Window::keyWindow() == nullptr) {
    return;
  }
  driver_ = std::make_unique<ui::HeadlessDriver>(*ui::Window::keyWindow());
  isReady_ = testBus_->isRunning() && appBus_->isConnected() && recording_ != nullptr;
}

// The driver goes first because it holds a reference to the app's key window; the pool is drained
// only after the app is gone.
ScreensTestHandset::~ScreensTestHandset() {
  driver_.reset();
  if (application_) {
    application_->terminate();
  }
  application_.reset();
  ui::drainAutoreleasePool();
  forgetApp();
}

// Needs a key window whose root is a navigation controller with the main table as its first
// controller; the reference cast throws std::bad_cast otherwise.
MainTableController& ScreensTestHandset::mainScreen() {
  auto* navigation = dynamic_cast<ui::NavigationController*>(ui::Window::keyWindow()->rootViewController());
  return dynamic_cast<MainTableController&>(*navigation->viewControllers().front());
}

std::string ScreensTestHandset::file(const std::string& handsetPath) const {
  return platform::handsetPath(handsetPath);
}

platform::PlistValue ScreensTestHandset::read(const std::string& handsetPath) const {
  // An unreadable file gives the string "unreadable" instead of a dictionary, so comparisons
  // against a dictionary fail.
  return platform::readPlistDictionary(file(handsetPath)).value_or(platform::PlistValue("unreadable"));
}

void ScreensTestHandset::write(const std::string& handsetPath, const platform::PlistValue& dictionary) {
  (void)platform::writePlistAtomically(file(handsetPath), dictionary);
}

void ScreensTestHandset::setKey(const std::string& handsetPath, const std::string& key,
                                const platform::PlistValue& value) {
  // A missing or unreadable file starts from an empty dictionary; otherwise the file's other keys
  // are kept.
  platform::PlistValue dictionary =
      platform::readPlistDictionary(file(handsetPath)).value_or(platform::PlistValue::dictionary());
  dictionary.set(key, value);
  write(handsetPath, dictionary);
}

void ScreensTestHandset::settle() {
  // Posts from one connection arrive in order: once the marker is in, so is everything before it.
  appCenter_->post(SettledMarker);
  (void)platform::runUntil(
      *loop_, [this] { return !busNames_.empty() && busNames_.back() == SettledMarker; }, Watchdog);
  // The app's own connection heard the marker too.
  std::erase(busNames_, std::string(SettledMarker));
  std::erase(appReceived_, std::string(SettledMarker));
  // One copy per outside post is removed, because the app may post the same name itself: with
  // outside {"a"} and bus {"a","b","a"}, the result is {"b","a"}.
  for (const std::string& outside : outsidePosts_) {
    auto found = std::find(busNames_.begin(), busNames_.end(), outside);
    if (found != busNames_.end()) {
      busNames_.erase(found);
    }
  }
  outsidePosts_.clear();
}

std::vector<ScreenPost> ScreensTestHandset::posts() {
  std::vector<ScreenPost> taken;
  // The swap leaves the log empty, so the next call returns only newer posts.
  taken.swap(posts_);
  return taken;
}

std::vector<std::string> ScreensTestHandset::postedNames() {
  std::vector<std::string> names;
  // This drains the post log just as posts() does.
  for (const ScreenPost& post : posts()) {
    names.push_back(post.name);
  }
  return names;
}

std::vector<std::string> ScreensTestHandset::busNames() {
  // Settling first makes sure every app post so far has reached the recorder.
  settle();
  std::vector<std::string> taken;
  taken.swap(busNames_);
  return taken;
}

bool ScreensTestHandset::postFromOutside(const std::string& name) {
  // Cleared so that the wait below matches this post only and not an earlier copy of the name.
  appReceived_.clear();
  // Kept so that settle drops the recorder's copy of this post.
  outsidePosts_.push_back(name);
  // Posted on the recorder's connection, so it reaches the app as it would from another process;
  // the result is false when the app has not heard it within the watchdog.
  platform::SystemNotificationCenter(*recorderBus_).post(name);
  bool isReceived = platform::runUntil(
      *loop_, [this, &name] { return std::find(appReceived_.begin(), appReceived_.end(), name) != appReceived_.end(); },
      Watchdog);
  return isReceived;
}
