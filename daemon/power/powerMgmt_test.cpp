#include "daemon/power/powerMgmt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "daemon/engine/customSchedules.h"
#include "daemon/engine/scheduler.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "platform/bus/BusMethodCall.h"
#include "platform/bus/BusService.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "platform/bus/RunLoop.h"
#include "shared/Paths.h"
#include "tests/fixtures/ConfigFixture.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestLoop.h"
#include "tests/support/bus/TestProcess.h"
#include "tests/support/daemon/EngineTestClock.h"
#include "tests/support/daemon/ProfileTestHandset.h"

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
    platform::runUntil(
        loop,
        [&] {
          std::vector<std::pair<uint32_t, int64_t>> pending;
          {
            std::lock_guard<std::mutex> lock(mutex_);
            pending.swap(outbox_);
          }
          for (auto [message, argument] : pending) {
            service.emitSignal("Message", {message, argument});
          }
          return stopping_.load();
        },
        60);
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

// A power manager on its own loop and bus, connected to the event lists and the daily exit as
// the daemon connects it, and disconnected when it goes.
struct ConnectedPowerManager {
  ConnectedPowerManager() {
    scheduleInfo::SetWakeUpArranger(
        [this](double date, int mode, const scheduleInfo& list) { power.ArrangeWakeUp(date, mode, list); });
    scheduler::SetBeforeExit([this] { power.BeforeDailyExit(); });
  }
  ~ConnectedPowerManager() {
    scheduler::SetBeforeExit({});
    scheduleInfo::SetWakeUpArranger({});
  }
  // Registers and runs the loop until it is stopped.
  void run() {
    power.RegisterSource();
    (void)loop.run();
  }

  platform::RunLoop loop;
  platform::HandsetBus bus{loop};
  powerMgmt power{loop, bus};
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
    PlistValue schedules = PlistValue::dictionary();
    schedules.set("1", fixtures::scheduleEntry({.startTime = elapsed + startOffset,
                                                .endTime = elapsed + endOffset,
                                                .profile = 1,
                                                .days = {platform::localTime(now).weekday}}));
    ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ScheduleFilePath), schedules));
    InitializeCustomList();
  }

  // Runs the daemon's loop until the condition holds, then stops it.
  void runDaemonUntil(const std::function<bool()>& condition) {
    daemon = std::make_unique<ConnectedPowerManager>();
    powerMgmt& power = daemon->power;
    auto watch = daemon->loop.addRepeatingTimer(platform::now(), 0.02, [&] {
      if (condition()) {
        power.RemoveSource();
      }
    });
    auto watchdog = daemon->loop.addOneShotTimer(platform::now() + 20, [&] { power.RemoveSource(); });
    ASSERT_TRUE(watch && watchdog);
    daemon->run();
    EXPECT_TRUE(condition()) << "timed out";
  }
  int currentProfile() { return handset.read(DaemonSettingsFilePath).integerFor("CurrentProfile").value_or(-1); }

  platform::TestBus testBus;
  ProfileTestHandset handset;
  // The last one run, kept for what a test asks of it afterwards.
  std::unique_ptr<ConnectedPowerManager> daemon;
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
  double start = scheduleInfo::CustomScheduleInstance().Events().back()->getStartDate();
  platform::LocalTime today = platform::localTime(now);
  double renewal = platform::makeLocalTime(today.year, today.month, today.day + 1, 0, 0, 2);
  // The schedule's start, and just after midnight for the renewal that plans tomorrow.
  EXPECT_EQ(service.powerUps(), (std::vector<double>{start + 2, renewal}));
  EXPECT_FALSE(daemon->power.IsRepeatMode());
}

// The daemon starts before the power service: it registers once the service comes onto the bus,
// says so, and then takes part in the sleep protocol.
TEST_F(PowerMgmtTest, RegistersWhenThePowerServiceAppearsLater) {
  logger::setLevelMask(logger::Info | logger::Warning | logger::Error);
  logger::initLogger("D");
  std::unique_ptr<FakePowerService> service;
  bool sent = false;
  runDaemonUntil([&] {
    if (!service) {
      service = std::make_unique<FakePowerService>();
    } else if (!sent && service->registered()) {
      service->send(platform::kIOMessageSystemWillSleep, 9);
      sent = true;
    }
    return service->acknowledged().size() >= 1;
  });
  logger::setLevelMask(logger::LogLevel);
  EXPECT_EQ(service->acknowledged(), std::vector<int64_t>{9});
  std::string infoLog;
  auto lines = platform::readPlist(platform::handsetPath(std::string(DataDirectoryPath) + "/InfoD.plist"));
  for (const auto& line : lines ? lines->items() : std::vector<PlistValue>{}) {
    infoLog += line.asString().value_or("") + "\n";
  }
  EXPECT_NE(infoLog.find("power service appeared, registered for power messages"), std::string::npos) << infoLog;
}

// The power service ends and starts again between two sleeps: the new one has heard of no
// power-up, so the second sleep asks it for the same ones again.
TEST_F(PowerMgmtTest, PowerServiceStartedAgainIsAskedForThePowerUpsAgain) {
  scheduleFromNow(3600, 3660);
  auto service = std::make_unique<FakePowerService>();
  std::vector<double> firstPowerUps;
  int sleeps = 0;
  runDaemonUntil([&] {
    if (sleeps == 0 && service->registered()) {
      service->send(platform::kIOMessageSystemWillSleep, 1);
      sleeps = 1;
    } else if (sleeps == 1 && !service->acknowledged().empty()) {
      firstPowerUps = service->powerUps();
      service.reset();
      service = std::make_unique<FakePowerService>();
      sleeps = 2;
    } else if (sleeps == 2 && service->registered()) {
      service->send(platform::kIOMessageSystemWillSleep, 2);
      sleeps = 3;
    }
    return sleeps == 3 && !service->acknowledged().empty();
  });
  EXPECT_EQ(firstPowerUps.size(), 2u);
  EXPECT_EQ(service->powerUps(), firstPowerUps);
}

// The will-sleep that comes on a later day than the daemon's start ends the daemon for its
// renewal. Before that it asks for a power-up a few seconds ahead, for the daemon started again,
// and acknowledges, so the handset neither waits for a process that is gone nor sleeps through
// the new day.
TEST_F(PowerMgmtTest, WillSleepOnALaterDayAcknowledgesThenEndsForTheRenewal) {
  platform::TestProcess service({HANDSET_BUS_TEST_PEER, "power-service"});
  ASSERT_EQ(service.readLine(10), "ready");
  (void)scheduler::Instance();
  double pinned = platform::now();
  EXPECT_EXIT(
      {
        platform::setFakeNow(pinned);
        ConnectedPowerManager manager;
        // After the first decision, which falls due at once, the day changes and sleep comes.
        auto nextDay = manager.loop.addOneShotTimer(pinned + 0.5, [&] {
          platform::advanceFakeNow(86400);
          (void)manager.bus.callMethod({platform::PowerServiceName, platform::PowerPath, platform::PowerInterface},
                                       "Send", {platform::kIOMessageSystemWillSleep, int64_t{42}});
        });
        auto watchdog = manager.loop.addOneShotTimer(pinned + 20, [] { std::_Exit(3); });
        manager.run();
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
  ASSERT_TRUE(service.readLine(10).value_or("").starts_with("Register "));
  std::string powerUp = service.readLine(10).value_or("(nothing)");
  ASSERT_TRUE(powerUp.starts_with("SchedulePowerUp ")) << powerUp;
  EXPECT_NEAR(std::atof(powerUp.c_str() + 16), pinned + 86400 + powerMgmt::RestartPowerUpDelay, 0.001);
  std::string acknowledgement = service.readLine(10).value_or("(nothing)");
  EXPECT_TRUE(acknowledgement.starts_with("AllowPowerChange 42 ")) << acknowledgement;
  std::string last = service.readLine(10).value_or("(nothing)");
  EXPECT_TRUE(last.starts_with("Deregister ")) << last;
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
  ConnectedPowerManager manager;
  powerMgmt& power = manager.power;
  power.AddTimer();
  EXPECT_FALSE(power.IsRepeatMode());
  PlistValue settings = *platform::readPlistDictionary(platform::handsetPath(SettingsFilePath));
  settings.set("CalSyncEnabled", true);
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings));
  configManager::Refresh();
  std::filesystem::create_directories(std::filesystem::path(platform::handsetPath(CalendarDatabasePath)).parent_path());
  power.UpdatePowerModeDueToChangeInCalendarSyncSettting();
  EXPECT_TRUE(power.IsRepeatMode());
  EXPECT_TRUE(power.HasRepeatTimer());
  EXPECT_TRUE(power.IsWatchingCalendar()) << "calendar changes are watched while calendar events are used";

  settings.set("CalSyncEnabled", false);
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings));
  configManager::Refresh();
  power.UpdatePowerModeDueToChangeInCalendarSyncSettting();
  EXPECT_FALSE(power.IsRepeatMode());
  EXPECT_FALSE(power.IsWatchingCalendar());
  power.RemoveSource();
  EXPECT_FALSE(power.HasRepeatTimer());
}

// The renewal power-up a will-sleep asks for, on the pinned clock: just after the next local
// midnight, across month and year ends and on days whose midnight daylight saving moves or skips.
TEST(PowerMgmtRenewal, FallsJustAfterTheNextLocalMidnight) {
  struct Case {
    const char* zone;
    int year, month, day, hour, minute, second;
    const char* expected;
  } cases[] = {
      {"Europe/Berlin", 2026, 12, 14, 23, 0, 0, "2026-12-15 00:00:02 +0100"},
      {"Europe/Berlin", 2026, 12, 14, 0, 0, 1, "2026-12-15 00:00:02 +0100"},
      {"Europe/Berlin", 2026, 12, 31, 23, 59, 59, "2027-01-01 00:00:02 +0100"},
      {"Europe/Berlin", 2026, 2, 28, 12, 0, 0, "2026-03-01 00:00:02 +0100"},
      // The nights on which the clocks go forward and back: midnight itself is untouched.
      {"Europe/Berlin", 2026, 3, 28, 23, 30, 0, "2026-03-29 00:00:02 +0100"},
      {"Europe/Berlin", 2026, 3, 29, 5, 0, 0, "2026-03-30 00:00:02 +0200"},
      {"Europe/Berlin", 2026, 10, 25, 1, 0, 0, "2026-10-26 00:00:02 +0100"},
      // Midnight skipped: the new day begins at 01:00.
      {"America/Santiago", 2026, 9, 5, 23, 0, 0, "2026-09-06 01:00:02 -0300"},
  };
  for (const Case& test : cases) {
    EngineTestClock clock(test.zone);
    double now = EngineTestClock::at(test.year, test.month, test.day, test.hour, test.minute, test.second);
    EXPECT_EQ(EngineTestClock::show(powerMgmt::NextRenewalDate(now)), test.expected)
        << test.zone << " at " << EngineTestClock::show(now);
  }
}

// The daily self-exit is due from the first moment of a later local day than the start, also on
// the days daylight saving shortens, lengthens or begins an hour late.
TEST(PowerMgmtRenewal, DailyExitIsDueOnTheNextLocalDay) {
  struct Case {
    const char* zone;
    int startDay, startHour, startMinute;
    int day, hour, minute, second;
    bool isDue;
  } cases[] = {
      {"Europe/Berlin", 14, 23, 0, 14, 23, 59, 58, false},
      {"Europe/Berlin", 14, 23, 0, 15, 0, 0, 5, true},
      {"Europe/Berlin", 14, 0, 0, 14, 23, 59, 59, false},
      {"Europe/Berlin", 15, 0, 0, 15, 18, 0, 0, false},
  };
  for (const Case& test : cases) {
    EngineTestClock clock(test.zone);
    double start = EngineTestClock::at(2026, 12, test.startDay, test.startHour, test.startMinute);
    double now = EngineTestClock::at(2026, 12, test.day, test.hour, test.minute, test.second);
    EXPECT_EQ(scheduler::IsDailyExitDue(start, now), test.isDue)
        << "started " << EngineTestClock::show(start) << ", now " << EngineTestClock::show(now);
  }
  struct DstCase {
    const char* zone;
    int startMonth, startDay, startHour, startMinute;
    int month, day, hour, minute, second;
    bool isDue;
  } dstCases[] = {
      // Midnight skipped in Santiago: 01:00:02 is the new day's third second.
      {"America/Santiago", 9, 5, 23, 30, 9, 6, 1, 0, 2, true},
      {"America/Santiago", 9, 5, 23, 30, 9, 5, 23, 59, 58, false},
      // Spring forward in Berlin, first decision after the change.
      {"Europe/Berlin", 3, 28, 23, 30, 3, 29, 7, 0, 0, true},
      // Fall back in Berlin: started after midnight, the same day all along.
      {"Europe/Berlin", 10, 25, 0, 30, 10, 25, 4, 0, 0, false},
  };
  for (const DstCase& test : dstCases) {
    EngineTestClock clock(test.zone);
    double start = EngineTestClock::at(2026, test.startMonth, test.startDay, test.startHour, test.startMinute);
    double now = EngineTestClock::at(2026, test.month, test.day, test.hour, test.minute, test.second);
    EXPECT_EQ(scheduler::IsDailyExitDue(start, now), test.isDue)
        << test.zone << ": started " << EngineTestClock::show(start) << ", now " << EngineTestClock::show(now);
  }
}

}  // namespace
