// The schedule engine's costs: a decision that changes nothing (in process), and a profile switch
// end to end (a real daemon on a private bus) against the file writes the switch must make.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "daemon/engine/customSchedules.h"
#include "daemon/engine/scheduler.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/runtime/configManager.h"
#include "platform/Clock.h"
#include "platform/CommandRunner.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "platform/TempDirectory.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "shared/Paths.h"
#include "tests/fixtures/ConfigFixture.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestLoop.h"
#include "tests/support/bus/TestProcess.h"

namespace {

using platform::PlistValue;

// A fresh handset from `handset init`, with the app enabled and automatic mode on.
class BenchHandset {
 public:
  BenchHandset() {
    std::string command = std::string(HUSHWELL_BUILD_DIR) + "/handset/handset init " + root() + " > /dev/null";
    if (std::system(command.c_str()) != 0) {
      std::abort();
    }
    PlistValue settings = PlistValue::dictionary();
    settings.set("AppEnabled", true);
    settings.set("AutomaticEnabled", true);
    (void)platform::writePlistAtomically(root() + SettingsFilePath, settings);
    (void)platform::makeDirectories(root() + DataDirectoryPath);
  }
  std::string root() const { return directory_.file("phone"); }

  // Schedule "1" runs now (on) or never (off), with the silent profile.
  void setScheduleRunning(bool running) {
    double now = platform::now();
    int elapsed = GetTimeElapsedForTheday(now);
    PlistValue schedules = PlistValue::dictionary();
    schedules.set("1", fixtures::scheduleEntry({.isEnabled = running,
                                                .startTime = elapsed > 3600 ? elapsed - 3600 : 0,
                                                .endTime = elapsed < 86400 - 3600 ? elapsed + 3600 : 86399,
                                                .profile = 1,
                                                .days = fixtures::everyDay()}));
    (void)platform::writePlistAtomically(root() + ScheduleFilePath, schedules);
  }

 private:
  platform::TempDirectory directory_{"hushwell-bench"};
};

// A decision with nothing running and nothing to change.
void BM_DecisionThatChangesNothing(benchmark::State& state) {
  BenchHandset handset;
  handset.setScheduleRunning(false);
  platform::ScopedHandsetRoot root(handset.root());
  configManager::RefreshAll();
  InitializeCustomList();
  scheduler::Instance().PerformAllActions("RegularCallbackFromNonSleep", false, false, false);
  for (auto _ : state) {
    scheduler::Instance().PerformAllActions("RegularCallbackFromNonSleep", false, false, false);
  }
  scheduleInfo::CustomScheduleInstance().Clear();
}
BENCHMARK(BM_DecisionThatChangesNothing)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int atomicWritesSeen = 0;
void countWrites(platform::AtomicWriteStep step) {
  if (step == platform::AtomicWriteStep::Renamed) {
    ++atomicWritesSeen;
  }
}

// The same switches made in process, to count the atomic writes one switch makes.
int writesPerSwitch() {
  BenchHandset handset;
  platform::ScopedHandsetRoot root(handset.root());
  configManager::RefreshAll();
  atomicWritesSeen = 0;
  platform::setAtomicWriteFaultHook(countWrites);
  for (bool running : {true, false}) {
    handset.setScheduleRunning(running);
    InitializeCustomList();
    scheduler::Instance().PerformAllActions("com.brindlewerk.schedulechanged", false, false, false);
  }
  platform::setAtomicWriteFaultHook(nullptr);
  scheduleInfo::CustomScheduleInstance().Clear();
  return atomicWritesSeen / 2;
}

// The same switch made in process, without the bus: what the daemon's own work costs.
void BM_ProfileSwitchInProcess(benchmark::State& state) {
  BenchHandset handset;
  platform::ScopedHandsetRoot root(handset.root());
  configManager::RefreshAll();
  bool running = false;
  for (auto _ : state) {
    running = !running;
    handset.setScheduleRunning(running);
    InitializeCustomList();
    scheduler::Instance().PerformAllActions("com.brindlewerk.schedulechanged", false, false, false);
  }
  scheduleInfo::CustomScheduleInstance().Clear();
}
BENCHMARK(BM_ProfileSwitchInProcess)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A schedule switched on or off in the files, the daemon told, the profile switched: from the
// post of "com.brindlewerk.schedulechanged" to the arrival of "com.brindlewerk.statusChanged".
void BM_ProfileSwitchEndToEnd(benchmark::State& state) {
  platform::TestBus bus;
  BenchHandset handset;
  handset.setScheduleRunning(false);
  platform::TestProcess daemon({std::string(HUSHWELL_BUILD_DIR) + "/daemon/Hushwelld"},
                               {"HUSHWELL_ROOT=" + handset.root(), "DBUS_SYSTEM_BUS_ADDRESS=" + bus.address()});
  platform::RunLoop loop;
  platform::HandsetBus connection(loop);
  platform::SystemNotificationCenter center(connection);
  int statusChanges = 0;
  // The loop stops the moment the answer arrives, so the wait adds no polling delay.
  auto subscription = center.observe("com.brindlewerk.statusChanged", [&](const std::string&) {
    ++statusChanges;
    loop.stop();
  });
  // Let the daemon start and make its first decision.
  (void)platform::runUntil(
      loop, [] { return false; }, 1.0);
  bool running = false;
  for (auto _ : state) {
    running = !running;
    handset.setScheduleRunning(running);
    int before = statusChanges;
    auto start = std::chrono::steady_clock::now();
    center.post("com.brindlewerk.schedulechanged");
    (void)loop.runFor(10);
    if (statusChanges == before) {
      state.SkipWithError("no statusChanged within 10 s");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_ProfileSwitchEndToEnd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Only the atomic rewrites of a system preference file that one switch makes, in a row.
void BM_ProfileSwitchFileWritesAlone(benchmark::State& state) {
  int writes = writesPerSwitch();
  BenchHandset handset;
  std::string path = handset.root() + SpringboardPreferencesFilePath;
  auto content = platform::readPlistDictionary(path);
  std::string xml = platform::readFile(path).value_or("");
  for (auto _ : state) {
    for (int i = 0; i < writes; ++i) {
      (void)platform::writePlistAtomically(path, *content, platform::FileOwner{501, 501});
    }
  }
  state.counters["writes_per_switch"] = writes;
}
BENCHMARK(BM_ProfileSwitchFileWritesAlone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One run of the push-service command through the handset's stand-in: the part of a switch that
// is neither a file write nor the daemon's own work.
void BM_PushServiceCommand(benchmark::State& state) {
  BenchHandset handset;
  platform::ScopedHandsetRoot root(handset.root());
  for (auto _ : state) {
    (void)platform::runCommand({"/bin/launchctl", "unload", "/System/Library/LaunchDaemons/com.apple.apsd.plist"});
  }
}
BENCHMARK(BM_PushServiceCommand)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
