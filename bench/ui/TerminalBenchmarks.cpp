// The terminal front end as a person meets it: the demo screens in an 80x24 pseudo-terminal.
// Start to the first painted screen, and a keypress to the repainted screen on a list of 100 rows.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/TerminalInPty.h"

namespace {

using bench::Clock;
using DemoInPty = bench::TerminalInPty;

void BM_StartToFirstPaintedScreen(benchmark::State& state) {
  for (auto _ : state) {
    auto start = Clock::now();
    DemoInPty demo({UI_DEMO_PATH});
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
  DemoInPty demo({UI_DEMO_PATH});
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
