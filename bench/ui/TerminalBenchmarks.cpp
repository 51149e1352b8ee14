// The terminal front end as a person meets it: the demo screens in an 80x24 pseudo-terminal.
// Start to the first painted screen, and a keypress to the repainted screen on a list of 100 rows.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

class DemoInPty {
 public:
  DemoInPty() {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      ::execl(UI_DEMO_PATH, UI_DEMO_PATH, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~DemoInPty() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
      ::close(master_);
    }
  }
  bool isRunning() const { return pid_ > 0; }

  // Reads until the text has been seen (ncurses may split it with cursor moves, so this looks
  // for it in what arrived), or the deadline passes.
  bool waitFor(const std::string& text, double seconds = 10) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      if (seen_.find(text) != std::string::npos) {
        seen_.clear();
        return true;
      }
      if (!readSome(50)) {
        continue;
      }
    }
    return false;
  }
  // Waits for the next output after a key: the repaint that the key caused.
  bool waitForOutput(double seconds = 5) {
    seen_.clear();
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      if (readSome(50)) {
        return true;
      }
    }
    return false;
  }
  void press(const std::string& keys) { (void)!::write(master_, keys.data(), keys.size()); }
  // Reads whatever else is on its way, so the next measurement starts clean.
  void drain() {
    while (readSome(20)) {
    }
    seen_.clear();
  }

 private:
  bool readSome(int milliseconds) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, milliseconds) <= 0) {
      return false;
    }
    char buffer[8192];
    ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) {
      return false;
    }
    seen_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::string seen_;
};

void BM_StartToFirstPaintedScreen(benchmark::State& state) {
  for (auto _ : state) {
    auto start = Clock::now();
    DemoInPty demo;
    if (!demo.isRunning() || !demo.waitFor("Demo")) {
      state.SkipWithError("the demo did not paint");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_StartToFirstPaintedScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_KeypressToRepaintOnHundredRows(benchmark::State& state) {
  DemoInPty demo;
  if (!demo.isRunning() || !demo.waitFor("Demo")) {
    state.SkipWithError("the demo did not paint");
    return;
  }
  // The eighth row of the first screen opens the list of 100 items.
  demo.press("jjjjjjj\r");
  if (!demo.waitFor("Item")) {
    state.SkipWithError("the long list did not open");
    return;
  }
  demo.drain();
  int presses = 0;
  for (auto _ : state) {
    // Down through the list and back up again, so every press moves the focus.
    demo.press(presses++ % 198 < 99 ? "j" : "k");
    auto start = Clock::now();
    if (!demo.waitForOutput()) {
      state.SkipWithError("no repaint after a key");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    demo.drain();
  }
}
BENCHMARK(BM_KeypressToRepaintOnHundredRows)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
