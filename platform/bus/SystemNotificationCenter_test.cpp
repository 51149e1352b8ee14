/*
 * Tests that named notifications travel between processes over a private test bus. Each test
 * starts a TestBus, builds a RunLoop and HandsetBus on it, and waits for results in one of two
 * ways: runUntil for callbacks in this process, or reading lines a helper peer prints. The
 * observer peer prints "ready" once it observes and "name X" for each name it receives; the poster
 * peer posts one name and exits. The tests cover delivery in both directions, posts sent with
 * dbus-send, name matching that ignores case, delivery to a stopped process once it continues, and
 * dropping of malformed posts.
 */
#include "platform/bus/SystemNotificationCenter.h"

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "platform/bus/RunLoop.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestLoop.h"
#include "tests/support/bus/TestProcess.h"

namespace {

using platform::HandsetBus;
using platform::RunLoop;
using platform::SystemNotificationCenter;
using platform::TestProcess;

// The limit handed to every wait on a child process's output line or exit, so a hung peer fails
// the test instead of blocking it.
constexpr double watchdog = 10;

// A process observing notifications with the test peer, ready once it says so.
std::unique_ptr<TestProcess> startObserver() {
  auto observer = std::make_unique<TestProcess>(std::vector<std::string>{HANDSET_BUS_TEST_PEER, "observe"});
  // Waiting for "ready" means the peer's observation is in place before the caller posts, so an
  // early post cannot slip past it.
  EXPECT_EQ(observer->readLine(watchdog), "ready");
  return observer;
}

// True only for a normal exit with status 0 within the watchdog; a timeout, a death by signal or a
// nonzero status all give false.
bool exitsCleanly(TestProcess& process) {
  std::optional<int> status = process.waitForExit(watchdog);
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

TEST(SystemNotificationCenter, NamePostedByOneProcessReachesAnother) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  auto observer = startObserver();
  RunLoop loop;
  HandsetBus bus(loop);
  SystemNotificationCenter center(bus);
  std::vector<std::string> received;
  // The returned subscription must stay alive for the whole test: delivery lasts only while it
  // lives.
  auto observation = center.observe([&received](const std::string& name) { received.push_back(name); });

  center.post("com.brindlewerk.statusChanged");
  EXPECT_EQ(observer->readLine(watchdog), "name com.brindlewerk.statusChanged");

  TestProcess poster({HANDSET_BUS_TEST_PEER, "post", "com.brindlewerk.schedulechanged"});
  EXPECT_TRUE(exitsCleanly(poster));
  // Two entries, because this process's own post comes back to its observation too, followed by
  // the poster peer's.
  ASSERT_TRUE(platform::runUntil(loop, [&] { return received.size() == 2; }));
  EXPECT_EQ(received, (std::vector<std::string>{"com.brindlewerk.statusChanged", "com.brindlewerk.schedulechanged"}));
  EXPECT_EQ(observer->readLine(watchdog), "name com.brindlewerk.schedulechanged");
}

TEST(SystemNotificationCenter, OutsidePartyPostsWithDbusSend) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  RunLoop loop;
  HandsetBus bus(loop);
  std::vector<std::string> received;
  // The center is a temporary here; delivery must go on through the returned subscription after
  // the center is gone.
  auto observation =
      SystemNotificationCenter(bus).observe([&received](const std::string& name) { received.push_back(name); });

  // The path and interface.member given to dbus-send are those the center posts on, with the name
  // as the single string argument.
  TestProcess dbusSend({"dbus-send", "--system", "--type=signal", "/net/hushwell/handset/Notify",
                        "net.hushwell.handset.Notify.Post", "string:com.brindlewerk.manualModeRequestOn"});
  EXPECT_TRUE(exitsCleanly(dbusSend));
  ASSERT_TRUE(platform::runUntil(loop, [&] { return !received.empty(); }));
  EXPECT_EQ(received, std::vector<std::string>{"com.brindlewerk.manualModeRequestOn"});
}

TEST(SystemNotificationCenter, NamesCompareWithoutRegardToCase) {
  struct Case {
    const char* first;
    const char* second;
    bool isSame;
  };
  // Case differences alone match; a different word or one extra trailing character does not; two
  // empty names match.
  const Case cases[] = {
      {"com.brindlewerk.schedulechanged", "COM.BRINDLEWERK.SCHEDULECHANGED", true},
      {"com.brindlewerk.ManualSwitchedOn", "com.brindlewerk.manualswitchedon", true},
      {"com.brindlewerk.ManualSwitchedOn", "com.brindlewerk.ManualSwitchedOff", false},
      {"com.brindlewerk.schedulechanged", "com.brindlewerk.schedulechanged2", false},
      {"", "", true},
  };
  for (const Case& testCase : cases) {
    EXPECT_EQ(platform::isSameNotificationName(testCase.first, testCase.second), testCase.isSame)
        << testCase.first << " / " << testCase.second;
  }

  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  RunLoop loop;
  HandsetBus bus(loop);
  SystemNotificationCenter center(bus);
  std::vector<std::string> received;
  auto observation = center.observe("com.brindlewerk.schedulechanged",
                                    [&received](const std::string& name) { received.push_back(name); });
  // Of these four posts, only the two equal to the observed name up to case pass the filter, and
  // each arrives spelled as posted.
  center.post("com.brindlewerk.schedulechanged2");
  center.post("COM.Brindlewerk.ScheduleChanged");
  center.post("com.brindlewerk.profilechanged");
  center.post("com.brindlewerk.schedulechanged");
  ASSERT_TRUE(platform::runUntil(loop, [&] { return received.size() == 2; }));
  EXPECT_EQ(received, (std::vector<std::string>{"COM.Brindlewerk.ScheduleChanged", "com.brindlewerk.schedulechanged"}));
}

// Names posted while the observer is stopped wait for it and arrive, in order, once it continues.
TEST(SystemNotificationCenter, StoppedObserverReceivesNamesAfterContinuing) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  auto observer = startObserver();
  // Stopped before anything is posted, so the observer can only read the queued names after
  // SIGCONT.
  ASSERT_TRUE(observer->sendSignal(SIGSTOP));
  RunLoop loop;
  HandsetBus bus(loop);
  SystemNotificationCenter center(bus);
  center.post("com.brindlewerk.ActiveScheduleChanged");
  center.post("com.brindlewerk.statusChanged");
  // A call answered by the bus daemon comes back only after it handled the posts before it, so
  // both are queued for the stopped observer by now.
  ASSERT_TRUE(bus.callMethod({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus"}, "GetId"));
  ASSERT_TRUE(observer->sendSignal(SIGCONT));
  EXPECT_EQ(observer->readLine(watchdog), "name com.brindlewerk.ActiveScheduleChanged");
  EXPECT_EQ(observer->readLine(watchdog), "name com.brindlewerk.statusChanged");
}

// A post with the wrong arguments is dropped and the observer goes on with the next one.
TEST(SystemNotificationCenter, MalformedPostIsIgnored) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  RunLoop loop;
  // Two connections on one loop, so the posts come from a connection other than the observing one.
  HandsetBus observing(loop), posting(loop);
  std::vector<std::string> received;
  auto observation =
      SystemNotificationCenter(observing).observe([&received](const std::string& name) { received.push_back(name); });
  // Post signals whose arguments are not exactly one string: none, a number, two strings, a string
  // and a number, and a boolean.
  const std::vector<platform::BusValue> malformed[] = {
      {},
      {int32_t{5}},
      {std::string("com.brindlewerk.statusChanged"), std::string("extra")},
      {std::string("com.brindlewerk.statusChanged"), int32_t{1}},
      {true},
  };
  for (const auto& values : malformed) {
    ASSERT_TRUE(
        posting.emitSignal(platform::NotifyPath, platform::NotifyInterface, platform::NotifyPostMember, values));
  }
  TestProcess dbusSend({"dbus-send", "--system", "--type=signal", "/net/hushwell/handset/Notify",
                        "net.hushwell.handset.Notify.Post", "int32:7"});
  EXPECT_TRUE(exitsCleanly(dbusSend));
  // Sent on the same connection after all malformed posts, so once it arrives they have already
  // been handled.
  SystemNotificationCenter(posting).post("com.brindlewerk.ringerToggleStatusOn");
  ASSERT_TRUE(platform::runUntil(loop, [&] { return !received.empty(); }));
  // A single entry shows that none of the five malformed posts from this connection was delivered.
  EXPECT_EQ(received, std::vector<std::string>{"com.brindlewerk.ringerToggleStatusOn"});
  // The dbus-send post came from another connection, so it is only known to be dropped once a
  // later post from that side has arrived.
  TestProcess lastPost({"dbus-send", "--system", "--type=signal", "/net/hushwell/handset/Notify",
                        "net.hushwell.handset.Notify.Post", "string:last"});
  EXPECT_TRUE(exitsCleanly(lastPost));
  // Exactly two entries, so the int32 post from the first dbus-send added nothing.
  ASSERT_TRUE(platform::runUntil(loop, [&] { return received.size() == 2; }));
  EXPECT_EQ(received.back(), "last");
}

}  // namespace
