#include "daemon/power/powerMgmt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "daemon/engine/customSchedules.h"
#include "platform/Clock.h"
#include "daemon/engine/scheduleInfo.h"
#include "daemon/profiles/ProfileTestHandset.h"
#include "platform/bus/BusMethodCall.h"
#include "platform/bus/BusService.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/TestBus.h"
#include "platform/bus/TestLoop.h"

namespace {

using platform::PlistValue;

// A power service on its own thread, as the handset runs it in its own process.
class FakePowerService {
 public:
  FakePowerService() {
    thread_ = std::thread([this] { serve(); });
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait_for(lock, std::chrono::seconds(10), [this] { return published_; });
  }
  ~FakePowerService() {
    stopping_ = true;
    thread_.join();
  }
  void send(uint32_t message, int64_t argument) {
    std::lock_guard<std::mutex> lock(mutex_);
    outbox_.push_back({message, argument});
  }
  std::vector<int64_t> acknowledged() {
    std::lock_guard<std::mutex> lock(mutex_);
    return acknowledged_;
  }
  std::vector<double> powerUps() {
    std::lock_guard<std::mutex> lock(mutex_);
    return powerUps_;
  }
  bool registered() {
    std::lock_guard<std::mutex> lock(mutex_);
    return registered_;
  }

 private:
  void serve() {
    platform::RunLoop loop;
    platform::HandsetBus bus(loop);
    platform::BusService service(bus, platform::PowerPath, platform::PowerInterface);
    service.addMethod("Register", "", "", [this](platform::BusMethodCall& call) {
      record([this] { registered_ = true; });
      call.reply();
    });
    service.addMethod("Deregister", "", "", [](platform::BusMethodCall& call) { call.reply(); });
    service.addMethod("AllowPowerChange", "x", "", [this](platform::BusMethodCall& call) {
      record([&] { acknowledged_.push_back(std::get<int64_t>(call.arguments()[0])); });
      call.reply();
    });
    service.addMethod("SchedulePowerUp", "d", "", [this](platform::BusMethodCall& call) {
      record([&] { powerUps_.push_back(std::get<double>(call.arguments()[0])); });
      call.reply();
    });
    service.addSignal("Message", "ux");
    bool ok = service.publish() && bus.requestName(platform::PowerServiceName);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      published_ = ok;
    }
    ready_.notify_all();
    platform::runUntil(loop, [&] {
      std::vector<std::pair<uint32_t, int64_t>> pending;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        pending.swap(outbox_);
      }
      for (auto [message, argument] : pending) {
        service.emitSignal("Message", {message, argument});
      }
      return stopping_.load();
    }, 60);
  }
  template <typename Change>
  void record(Change change) {
    std::lock_guard<std::mutex> lock(mutex_);
    change();
  }

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool published_ = false;
  bool registered_ = false;
  std::atomic<bool> stopping_{false};
  std::vector<std::pair<uint32_t, int64_t>> outbox_;
  std::vector<int64_t> acknowledged_;
  std::vector<double> powerUps_;
};

// Everything runs on the real clock: the scheduler keeps the time it was first used, and a
// pinned clock could not show a timer falling due.
class PowerMgmtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testBus.isRunning());
    now = platform::now();
    elapsed = GetTimeElapsedForTheday(now);
    if (elapsed < 120 || elapsed > 86400 - 3700) {
      GTEST_SKIP() << "too close to midnight for same-day schedules";
    }
    PlistValue settings = PlistValue::dictionary();
    settings.set("AppEnabled", true);
    settings.set("AutomaticEnabled", true);
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings));
    configManager::RefreshAll();
  }
  void TearDown() override { scheduleInfo::CustomScheduleInstance().Clear(); }

  // One schedule today, its times as seconds from now.
  void scheduleFromNow(int startOffset, int endOffset) {
    PlistValue entry = PlistValue::dictionary();
    entry.set("Enabled", true);
    entry.set("StartTime", elapsed + startOffset);
    entry.set("EndTime", elapsed + endOffset);
    entry.set("Profile", 1);
    PlistValue today = PlistValue::array();
    today.append(platform::localTime(now).weekday);
    entry.set("RepeatInfo", today);
    PlistValue schedules = PlistValue::dictionary();
    schedules.set("1", entry);
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ScheduleFilePath), schedules));
    InitializeCustomList();
  }

  // Runs the daemon's loop until the condition holds, then stops it.
  void runDaemonUntil(const std::function<bool()>& condition) {
    platform::RunLoop loop;
    platform::HandsetBus bus(loop);
    powerMgmt& power = powerMgmt::Instance();
    power.Attach(loop, bus);
    auto watch = loop.addRepeatingTimer(platform::now(), 0.02, [&] {
      if (condition()) {
        power.RemoveSource();
      }
    });
    auto watchdog = loop.addOneShotTimer(platform::now() + 20, [&] { power.RemoveSource(); });
    power.RegisterSource();
    EXPECT_TRUE(condition()) << "timed out";
  }
  int currentProfile() { return handset.read(DaemonSettingsFilePath).integerFor("CurrentProfile").value_or(-1); }

  platform::TestBus testBus;
  ProfileTestHandset handset;
  double now = 0;
  int elapsed = 0;
};

TEST_F(PowerMgmtTest, WillSleepIsAcknowledgedAfterPlanningPowerUps) {
  scheduleFromNow(3600, 3660);
  FakePowerService service;
  bool sent = false;
  runDaemonUntil([&] {
    if (!sent && service.registered()) {
      service.send(platform::kIOMessageCanSystemSleep, 7);
      service.send(platform::kIOMessageSystemWillSleep, 42);
      sent = true;
    }
    return service.acknowledged().size() >= 2;
  });
  EXPECT_EQ(service.acknowledged(), (std::vector<int64_t>{7, 42}));
  ASSERT_EQ(service.powerUps().size(), 1u);
  double start = scheduleInfo::CustomScheduleInstance().Events().back()->getStartDate();
  EXPECT_EQ(service.powerUps()[0], start + 2);
  EXPECT_FALSE(powerMgmt::Instance().IsRepeatMode());
}

TEST_F(PowerMgmtTest, FirstDecisionComesAtOnce) {
  scheduleFromNow(-60, 600);
  runDaemonUntil([&] { return currentProfile() == 1; });
  EXPECT_EQ(handset.read(DaemonSettingsFilePath).integerFor("CurrentSchedule"), 1);
}

TEST_F(PowerMgmtTest, AwakeTimeWakeUpDecidesJustAfterTheBoundary) {
  scheduleFromNow(2, 600);
  runDaemonUntil([&] { return currentProfile() == 1; });
  EXPECT_GE(platform::now(), now + 3) << "applied by the wake-up at the start plus two seconds";
}

TEST_F(PowerMgmtTest, CalendarModeSwitchesThePeriodicTimer) {
  platform::RunLoop loop;
  platform::HandsetBus bus(loop);
  powerMgmt& power = powerMgmt::Instance();
  power.Attach(loop, bus);
  power.AddTimer();
  EXPECT_FALSE(power.IsRepeatMode());
  PlistValue settings = *platform::readPlistDictionary(platform::handsetPath(SettingsFilePath));
  settings.set("CalSyncEnabled", true);
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings));
  configManager::Refresh();
  power.UpdatePowerModeDueToChangeInCalendarSyncSettting();
  EXPECT_TRUE(power.IsRepeatMode());
  EXPECT_TRUE(power.HasRepeatTimer());
  power.RemoveSource();
  EXPECT_FALSE(power.HasRepeatTimer());
}

}  // namespace
