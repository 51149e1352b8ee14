// Hushwell as a person meets it: the whole app in an 80x24 pseudo-terminal, on a running
// simulated handset that holds 50 schedules and 20 profiles with automatic mode on. Start to the
// first painted main screen; a key moving on the main screen to its repaint; and flipping a
// schedule's switch in its editor, which writes the schedules file and posts, to the repaint.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/TerminalInPty.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "platform/PlistValue.h"
#include "platform/TempDirectory.h"
#include "shared/Keys.h"
#include "shared/Paths.h"
#include "tests/fixtures/ConfigFixture.h"
#include "tests/fixtures/RunProcess.h"

namespace {

using bench::Clock;
using bench::TerminalInPty;

constexpr int ScheduleCount = 50;
constexpr int ProfileCount = 20;
// The last text of a painted screen: its footer.
constexpr const char* Painted = "quit";

// A handset laid out by `handset init`, filled with schedules and profiles, and running (its bus,
// its services and Hushwelld) for the life of the object.
class RunningHandset {
 public:
  RunningHandset() {
    if (fixtures::runProcess({HANDSET_PATH, "init", root()}).exitStatus != 0 || !fill()) {
      return;
    }
    std::string output = directory_.file("run.out");
    pid_ = ::fork();
    if (pid_ == 0) {
      int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(file, STDOUT_FILENO);
      ::dup2(file, STDERR_FILENO);
      ::setenv("HUSHWELL_DAEMON", DAEMON_PATH, 1);
      ::execl(HANDSET_PATH, HANDSET_PATH, "run", root().c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      std::ifstream log(output);
      std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
      if (text.find("is running") != std::string::npos) {
        // The daemon's first decision, and what it posts, are over before anything is timed.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        isUp_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~RunningHandset() {
    if (pid_ > 0) {
      (void)fixtures::runProcess({HANDSET_PATH, "stop", root()});
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  RunningHandset(const RunningHandset&) = delete;
  RunningHandset& operator=(const RunningHandset&) = delete;

  bool isUp() const { return isUp_; }
  std::string root() const { return directory_.file("phone"); }
  std::unique_ptr<TerminalInPty> startApp() const {
    return std::make_unique<TerminalInPty>(std::vector<std::string>{APP_PATH},
                                           std::vector<std::string>{"HUSHWELL_ROOT=" + root()});
  }

 private:
  bool fill() const {
    platform::ScopedHandsetRoot scoped(root());
    platform::PlistValue profiles = platform::PlistValue::dictionary();
    for (int id = 1; id <= ProfileCount; ++id) {
      profiles.set(std::to_string(id),
                   fixtures::profileEntry("Profile " + std::to_string(id),
                                          {{CallEnabledKey, id % 2 == 0}, {VibrateEnabledKey, id % 3 == 0}}));
    }
    std::vector<fixtures::ScheduleSpec> schedules;
    for (int id = 1; id <= ScheduleCount; ++id) {
      int start = (id * 1700) % 86400;
      schedules.push_back({.name = "Schedule " + std::to_string(id),
                           .startTime = start,
                           .endTime = (start + 3600) % 86400,
                           .profile = 1 + id % ProfileCount,
                           .days = {1 + id % 7}});
    }
    auto settings = platform::readPlistDictionary(platform::handsetPath(SettingsFilePath));
    if (!settings) {
      return false;
    }
    settings->set(AutomaticEnabledKey, true);
    return platform::writePlistAtomically(platform::handsetPath(ProfilesFilePath), profiles) &&
           platform::writePlistAtomically(platform::handsetPath(ScheduleFilePath), fixtures::scheduleList(schedules)) &&
           platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), *settings);
  }

  platform::TempDirectory directory_{"hushwell-app-bench"};
  pid_t pid_ = -1;
  bool isUp_ = false;
};

RunningHandset& handset() {
  static RunningHandset* running = new RunningHandset;
  return *running;
}

void BM_AppStartToFirstPaintedMainScreen(benchmark::State& state) {
  if (!handset().isUp()) {
    state.SkipWithError("the handset did not come up");
    return;
  }
  for (auto _ : state) {
    auto start = Clock::now();
    auto app = handset().startApp();
    if (!app->isRunning() || !app->waitFor(Painted)) {
      state.SkipWithError("the app did not paint");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_AppStartToFirstPaintedMainScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AppKeyMovingOnTheMainScreen(benchmark::State& state) {
  if (!handset().isUp()) {
    state.SkipWithError("the handset did not come up");
    return;
  }
  auto app = handset().startApp();
  if (!app->isRunning() || !app->waitFor(Painted)) {
    state.SkipWithError("the app did not paint");
    return;
  }
  app->drain();
  int presses = 0;
  for (auto _ : state) {
    // Down over the schedule rows (the screen scrolls) and back up again.
    app->press(presses++ % 80 < 40 ? "\x1bOB" : "\x1bOA");
    auto start = Clock::now();
    if (!app->waitForOutput()) {
      state.SkipWithError("no repaint after a key");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    app->drain();
  }
}
BENCHMARK(BM_AppKeyMovingOnTheMainScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(80)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AppFlippingAScheduleSwitch(benchmark::State& state) {
  if (!handset().isUp()) {
    state.SkipWithError("the handset did not come up");
    return;
  }
  auto app = handset().startApp();
  if (!app->isRunning() || !app->waitFor(Painted)) {
    state.SkipWithError("the app did not paint");
    return;
  }
  // Status, Silent Now, Ends, Profile, Enable, Create New Schedule: the seventh row is the first
  // schedule. Its editor's second row is its switch.
  app->press("\x1bOB\x1bOB\x1bOB\x1bOB\x1bOB\x1bOB\r");
  if (!app->waitFor("Delete")) {
    state.SkipWithError("the schedule's editor did not open");
    return;
  }
  app->press("\x1bOB");
  app->drain();
  for (auto _ : state) {
    app->press(" ");
    auto start = Clock::now();
    if (!app->waitForOutput()) {
      state.SkipWithError("no repaint after flipping the switch");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    app->drain();
  }
}
BENCHMARK(BM_AppFlippingAScheduleSwitch)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
