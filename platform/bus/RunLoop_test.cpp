#include "platform/bus/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "tests/support/bus/TestLoop.h"
#include "tests/support/bus/TestProcess.h"

namespace {

using platform::now;
using platform::RunLoop;

// Allows for the rounding between the loop's microseconds and now()'s nanoseconds.
constexpr double tolerance = 0.002;
constexpr double watchdog = 10;

TEST(RunLoop, RepeatingTimerFiresAtItsFirstDateThenEveryInterval) {
  RunLoop loop;
  double first = now() + 0.15;
  constexpr double interval = 0.1;
  std::vector<double> firings;
  auto timer = loop.addRepeatingTimer(first, interval, [&] {
    firings.push_back(now());
    if (firings.size() == 4) {
      loop.stop(4);
    }
  });
  ASSERT_TRUE(timer);
  ASSERT_EQ(loop.runFor(watchdog), 4);
  for (std::size_t index = 0; index < firings.size(); ++index) {
    EXPECT_GE(firings[index], first + interval * static_cast<double>(index) - tolerance) << "firing " << index;
  }
  EXPECT_TRUE(timer->isPending());
}

// Dates that already passed fire at once, ahead of any timer still to come; a repeating timer
// whose first date passed long ago keeps to its grid afterwards instead of making up firings.
TEST(RunLoop, DatesInThePastFireAtOnce) {
  RunLoop loop;
  std::vector<std::string> order;
  double start = now();
  auto later = loop.addOneShotTimer(start + 0.2, [&] {
    order.push_back("later");
    loop.stop();
  });
  auto past = loop.addOneShotTimer(start - 3600, [&] { order.push_back("past"); });
  int repeats = 0;
  auto repeating = loop.addRepeatingTimer(start - 100.05, 0.1, [&] {
    if (repeats++ == 0) {
      order.push_back("repeating");
    }
  });
  ASSERT_TRUE(past);
  ASSERT_TRUE(loop.runFor(watchdog));
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order.back(), "later");
  EXPECT_LE(repeats, 4);
  EXPECT_FALSE(past->isPending());
}

TEST(RunLoop, CancelledOrDestroyedOneShotNeverFires) {
  RunLoop loop;
  bool hasCancelledFired = false;
  bool hasDestroyedFired = false;
  auto cancelled = loop.addOneShotTimer(now() + 0.05, [&] { hasCancelledFired = true; });
  auto destroyed = loop.addOneShotTimer(now() + 0.05, [&] { hasDestroyedFired = true; });
  auto last = loop.addOneShotTimer(now() + 0.2, [&] { loop.stop(); });
  ASSERT_TRUE(cancelled && last);
  cancelled->cancel();
  destroyed.reset();
  EXPECT_FALSE(cancelled->isPending());
  ASSERT_TRUE(loop.runFor(watchdog));
  EXPECT_FALSE(hasCancelledFired);
  EXPECT_FALSE(hasDestroyedFired);
  EXPECT_FALSE(last->isPending());
}

// A wake-up timer that fires and, from its own callback, replaces itself with the next one.
TEST(RunLoop, TimerReplacedFromItsOwnCallback) {
  RunLoop loop;
  std::unique_ptr<platform::Timer> pending;
  int firings = 0;
  std::function<void()> onFire = [&] {
    if (++firings == 3) {
      loop.stop();
      return;
    }
    pending = loop.addOneShotTimer(now() + 0.01, onFire);
  };
  pending = loop.addOneShotTimer(now(), onFire);
  ASSERT_TRUE(loop.runFor(watchdog));
  EXPECT_EQ(firings, 3);
}

// A clock pinned by a test does not move; the timer still waits for the date's distance from it.
TEST(RunLoop, TimersMeasureDatesFromThePinnedClock) {
  platform::setFakeNow(978307200.0);
  auto started = std::chrono::steady_clock::now();
  RunLoop loop;
  bool hasFired = false;
  auto timer = loop.addOneShotTimer(now() + 0.2, [&] {
    hasFired = true;
    loop.stop();
  });
  std::optional<int> exitCode = loop.runFor(watchdog);
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  platform::setFakeNow(std::nullopt);
  ASSERT_TRUE(exitCode);
  EXPECT_TRUE(hasFired);
  EXPECT_GE(waited, 0.2 - tolerance);
}

TEST(RunLoop, TimerThatMayWakeTheSystemFiresWithoutThePrivilege) {
  RunLoop loop;
  bool hasFired = false;
  auto timer = loop.addOneShotTimer(
      now() + 0.05, [&] { hasFired = true; }, platform::TimerWakesSystem::Yes);
  EXPECT_TRUE(platform::runUntil(loop, [&] { return hasFired; }));
}

TEST(RunLoop, RunForEndsWithTheStopCodeOrNoneOnTimingOut) {
  RunLoop loop;
  EXPECT_EQ(loop.runFor(0.05), std::nullopt);
  auto stopper = loop.addOneShotTimer(now(), [&] { loop.stop(7); });
  EXPECT_EQ(loop.runFor(watchdog), 7);
  EXPECT_FALSE(loop.isRunning());
  loop.stop(3);
  EXPECT_EQ(loop.runFor(0.05), std::nullopt);
}

TEST(RunLoop, WatchedDescriptorCallsBackWithInput) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  RunLoop loop;
  std::string received;
  std::unique_ptr<platform::FdWatch> watch = loop.watchReadable(ends[0], [&] {
    char chunk[16];
    ssize_t count = read(ends[0], chunk, sizeof chunk);
    if (count <= 0) {
      watch.reset();
      loop.stop();
      return;
    }
    received.append(chunk, static_cast<std::size_t>(count));
  });
  ASSERT_TRUE(watch->isActive());
  auto writer = loop.addOneShotTimer(now() + 0.05, [&] {
    (void)write(ends[1], "tap", 3);
    close(ends[1]);
  });
  ASSERT_TRUE(loop.runFor(watchdog));
  EXPECT_EQ(received, "tap");
  close(ends[0]);

  EXPECT_FALSE(loop.watchReadable(-1, [] {})->isActive());
}

TEST(RunLoop, ExceptionFromACallbackEndsTheRunAndIsPassedOn) {
  RunLoop loop;
  int laterFirings = 0;
  auto failing = loop.addOneShotTimer(now(), [] { throw std::runtime_error("decision failed"); });
  auto later = loop.addRepeatingTimer(now() + 0.05, 0.05, [&] { ++laterFirings; });
  EXPECT_THROW(loop.run(), std::runtime_error);
  EXPECT_FALSE(loop.isRunning());
  EXPECT_EQ(laterFirings, 0);
  // The loop can run again afterwards.
  EXPECT_TRUE(platform::runUntil(loop, [&] { return laterFirings > 0; }));
}

TEST(RunLoop, SignalReachesItsWatchUntilTheWatchEnds) {
  RunLoop loop;
  int received = 0;
  auto watch = loop.watchSignal(SIGUSR1, [&] { ++received; });
  ASSERT_TRUE(watch->isActive());
  EXPECT_FALSE(loop.watchSignal(SIGUSR1, [] {})->isActive());
  auto sender = loop.addOneShotTimer(now(), [] { (void)raise(SIGUSR1); });
  ASSERT_TRUE(platform::runUntil(loop, [&] { return received > 0; }));
  EXPECT_EQ(received, 1);

  watch.reset();
  struct sigaction restored {};
  ASSERT_EQ(sigaction(SIGUSR1, nullptr, &restored), 0);
  EXPECT_EQ(restored.sa_handler, SIG_DFL);
  sigset_t blocked;
  ASSERT_EQ(sigprocmask(SIG_BLOCK, nullptr, &blocked), 0);
  EXPECT_FALSE(sigismember(&blocked, SIGUSR1));
}

// Takes every descriptor the process may still open, under a lowered limit so that few are left
// to take, and gives them back when destroyed.
class DescriptorsUsedUp {
 public:
  DescriptorsUsedUp() {
    (void)getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
    (void)setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd = open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0; fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) {
      taken_.push_back(fd);
    }
  }
  ~DescriptorsUsedUp() { giveBack(); }
  DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
  DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

  void giveBack() {
    for (int fd : taken_) {
      close(fd);
    }
    taken_.clear();
    (void)setrlimit(RLIMIT_NOFILE, &saved_);
  }

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};

// A timer that cannot be armed is none, not a timer that never fires; runFor() then returns at
// once instead of running without its limit. sd-event opens one descriptor per timer clock, on
// the first timer of that clock, and a loop opens one of its own when it is made.
TEST(RunLoop, TimerThatCannotBeArmedIsNone) {
  // Without the fix the run below never ends: the kill of the alarm is the watchdog.
  alarm(static_cast<unsigned>(watchdog));
  struct Armed {
    bool oneShot = true;
    bool repeating = true;
    bool wakeUp = true;
    std::optional<int> boundedRun;
  };
  auto tryToArm = [](RunLoop& loop) {
    Armed armed;
    armed.oneShot = loop.addOneShotTimer(now() + 0.05, [] {}) != nullptr;
    armed.repeating = loop.addRepeatingTimer(now(), 0.05, [] {}) != nullptr;
    armed.wakeUp = loop.addOneShotTimer(
                       now() + 0.05, [] {}, platform::TimerWakesSystem::Yes) != nullptr;
    armed.boundedRun = loop.runFor(0.05);
    return armed;
  };

  RunLoop madeBefore;
  DescriptorsUsedUp usedUp;
  Armed withoutClock = tryToArm(madeBefore);
  RunLoop madeAfter;
  Armed withoutLoop = tryToArm(madeAfter);
  usedUp.giveBack();

  for (const auto& [name, armed] :
       {std::pair{"no descriptor for the clock", withoutClock}, std::pair{"no loop", withoutLoop}}) {
    EXPECT_FALSE(armed.oneShot) << name;
    EXPECT_FALSE(armed.repeating) << name;
    EXPECT_FALSE(armed.wakeUp) << name;
    EXPECT_EQ(armed.boundedRun, -1) << name;
  }
  // The loop that exists arms timers again once descriptors are free.
  bool hasFired = false;
  auto timer = madeBefore.addOneShotTimer(now(), [&] { hasFired = true; });
  ASSERT_TRUE(timer);
  EXPECT_TRUE(platform::runUntil(madeBefore, [&] { return hasFired; }));
  alarm(0);
}

#ifdef HANDSET_BUS_TEST_PEER
// Under faketime the wall clock is shifted and the monotonic clocks jump to the shifted time;
// timers must still fire on time on the shifted clock.
TEST(RunLoop, TimersKeepTimeUnderFaketime) {
  if (system("command -v faketime >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "faketime is not installed";
  }
  struct Case {
    std::string offset;
    double shiftSeconds;
  };
  const Case cases[] = {{"+400d", 400 * 86400.0}, {"-400d", -400 * 86400.0}};
  for (const Case& testCase : cases) {
    platform::TestProcess peer({"faketime", "-f", testCase.offset, HANDSET_BUS_TEST_PEER, "timers"},
                               {"ASAN_OPTIONS=verify_asan_link_order=0"});
    std::optional<std::string> started = peer.readLine(watchdog);
    ASSERT_TRUE(started && started->rfind("now ", 0) == 0) << testCase.offset;
    double shift = std::stod(started->substr(4)) - now();
    EXPECT_NEAR(shift, testCase.shiftSeconds, 3600) << testCase.offset;
    EXPECT_EQ(peer.readLine(watchdog + 5), "ok") << testCase.offset;
    std::optional<int> status = peer.waitForExit(watchdog);
    ASSERT_TRUE(status) << testCase.offset;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << testCase.offset;
  }
}
#endif

}  // namespace
