#include "platform/bus/Timer.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/Clock.h"
#include "platform/bus/RunLoopCore.h"

namespace platform {

struct Timer::State {
  RunLoopCore* core = nullptr;
  EventSourceHandle source;
  unsigned long long intervalMicroseconds = 0;
  std::function<void()> onFire;
};

namespace {

// About a century: dates further ahead are treated as this far, so the sum cannot overflow.
constexpr double longestWait = 3.2e9;

// The deadline on the loop's realtime clock for a date on the scale of platform::now(). The two
// clocks are the same unless a test pinned platform::now(); the timer then still waits for the
// difference between the date and the pinned time.
unsigned long long deadlineFor(double date) {
  unsigned long long current = realtimeMicroseconds();
  double ahead = date - now();
  if (!(ahead > 0)) {
    return current;
  }
  return current + static_cast<unsigned long long>(std::llround(std::fmin(ahead, longestWait) * 1e6));
}

// The next firing after `elapsed` on the interval's grid that still lies ahead of `current`.
unsigned long long nextFiring(unsigned long long elapsed, unsigned long long interval, unsigned long long current) {
  unsigned long long next = elapsed + interval;
  if (next <= current) {
    next += ((current - next) / interval + 1) * interval;
  }
  return next;
}

int onElapsed(sd_event_source* source, uint64_t elapsed, void* userdata) {
  auto* state = static_cast<Timer::State*>(userdata);
  if (state->intervalMicroseconds > 0) {
    clockid_t clock = CLOCK_REALTIME;
    uint64_t current = 0;
    (void)sd_event_source_get_time_clock(source, &clock);
    (void)sd_event_now(sd_event_source_get_event(source), clock, &current);
    (void)sd_event_source_set_time(source, nextFiring(elapsed, state->intervalMicroseconds, current));
    (void)sd_event_source_set_enabled(source, SD_EVENT_ONESHOT);
  }
  // The callback may destroy this timer, and its state with it; work on a copy and touch nothing
  // of the state afterwards.
  RunLoopCore* core = state->core;
  std::function<void()> onFire = state->onFire;
  core->invoke(onFire);
  return 0;
}

// Timers are kept on the realtime clock: they follow the wall clock when it is set, they count
// the time spent in suspend, and libfaketime moves their kernel deadlines along with the clock it
// fakes. Monotonic timers would not survive faketime, which fakes those clocks without moving
// their deadlines.
sd_event_source* addSource(sd_event* event, unsigned long long deadline, TimerWakesSystem wakes, Timer::State* state) {
  constexpr unsigned long long accuracy = 1000;
  sd_event_source* source = nullptr;
  if (wakes == TimerWakesSystem::Yes &&
      sd_event_add_time(event, &source, CLOCK_REALTIME_ALARM, deadline, accuracy, onElapsed, state) >= 0) {
    return source;
  }
  if (sd_event_add_time(event, &source, CLOCK_REALTIME, deadline, accuracy, onElapsed, state) < 0) {
    return nullptr;
  }
  return source;
}

}  // namespace

std::unique_ptr<Timer> Timer::create(RunLoopCore& core, double firingDate, double interval, TimerWakesSystem wakes,
                                     std::function<void()> onFire) {
  auto state = std::make_unique<State>();
  state->core = &core;
  state->onFire = std::move(onFire);
  if (interval > 0) {
    state->intervalMicroseconds = static_cast<unsigned long long>(std::llround(std::fmin(interval, longestWait) * 1e6));
    state->intervalMicroseconds = std::max(state->intervalMicroseconds, 1ull);
  }
  if (core.event() == nullptr) {
    return nullptr;
  }
  state->source.reset(addSource(core.event(), deadlineFor(firingDate), wakes, state.get()));
  if (!state->source) {
    return nullptr;
  }
  return std::make_unique<Timer>(std::move(state));
}

Timer::Timer(std::unique_ptr<State> state) : state_(std::move(state)) {}

Timer::~Timer() = default;

void Timer::cancel() {
  if (state_->source) {
    (void)sd_event_source_set_enabled(state_->source.get(), SD_EVENT_OFF);
  }
}

bool Timer::isPending() const {
  int enabled = SD_EVENT_OFF;
  return state_->source && sd_event_source_get_enabled(state_->source.get(), &enabled) > 0;
}

}  // namespace platform
