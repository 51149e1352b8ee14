/*
 * Tests BusService against a private test bus, calling it with dbus-send child processes. The
 * fixture starts the bus, a loop, and a HandsetBus that owns the test name, then a service at the
 * test path. Each test declares members, publishes, starts dbus-send and spins the loop with
 * runUntil until the child exits or a callback has seen the call, since this same process must
 * serve the call meanwhile. The cases cover replies, error replies, kept calls, a throwing
 * callback, caller identity, and signal delivery to a second connection.
 */
#include "platform/bus/BusService.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestLoop.h"
#include "tests/support/bus/TestProcess.h"

namespace {

using platform::BusMethodCall;
using platform::BusService;
using platform::RunLoop;
using platform::TestProcess;

// Seconds runUntil waits before giving up, so a hung call fails the test instead of blocking it.
constexpr double watchdog = 10;

// exitStatus stays -1 unless dbus-send exits normally within the watchdog.
struct CallResult {
  int exitStatus = -1;
  std::string output;
};

// Calls a method of the test service with dbus-send while the loop serves it.
CallResult callWithDbusSend(RunLoop& loop, const std::string& member, const std::vector<std::string>& arguments) {
  // With --print-reply dbus-send waits for the answer and prints its values; the cases below
  // expect exit status 1 when the answer is an error.
  std::vector<std::string> command{"dbus-send",          "--system",
                                   "--print-reply",      "--dest=net.hushwell.Test",
                                   "/net/hushwell/Test", "net.hushwell.Test." + member};
  command.insert(command.end(), arguments.begin(), arguments.end());
  TestProcess dbusSend(command);
  std::optional<int> status;
  // The loop must run while dbus-send waits, as this process serves the call; waitForExit(0) only
  // polls.
  EXPECT_TRUE(platform::runUntil(
      loop, [&] { return (status = dbusSend.waitForExit(0)).has_value(); }, watchdog));
  CallResult result;
  // A child killed by a signal or still running after the watchdog gives -1.
  result.exitStatus = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  // Collects output until readLine yields nothing.
  while (std::optional<std::string> line = dbusSend.readLine(1)) {
    result.output += *line + "\n";
  }
  return result;
}

class BusServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testBus.isRunning());
    // Owning the name lets dbus-send address the service with --dest.
    ASSERT_TRUE(bus.requestName("net.hushwell.Test"));
  }

  platform::TestBus testBus;
  RunLoop loop;
  platform::HandsetBus bus{loop};
  // Members are built in order, so the service is built after its bus and destroyed before it.
  BusService service{bus, "/net/hushwell/Test", "net.hushwell.Test"};
};

TEST_F(BusServiceTest, MethodsAnswerTheirCallers) {
  std::vector<std::string> calls;
  std::optional<pid_t> callerPid;
  // Holds the Later call after its callback returns, so the reply comes from a timer.
  std::optional<BusMethodCall> kept;
  std::unique_ptr<platform::Timer> answerLater;
  ASSERT_TRUE(service.addMethod("Echo", "s", "s", [&](BusMethodCall& call) {
    calls.push_back("Echo " + std::get<std::string>(call.arguments()[0]));
    callerPid = call.senderPid();
    call.reply(call.arguments());
  }));
  // Quiet never answers; destroying the unanswered call sends an empty reply, so dbus-send exits
  // 0.
  ASSERT_TRUE(service.addMethod("Quiet", "", "", [&](BusMethodCall& call) { calls.push_back("Quiet"); }));
  ASSERT_TRUE(service.addMethod("Refuse", "", "", [&](BusMethodCall& call) {
    calls.push_back("Refuse");
    call.replyError("net.hushwell.Test.Error.Refused", "not now");
  }));
  ASSERT_TRUE(service.addMethod("Later", "u", "u", [&](BusMethodCall& call) {
    calls.push_back("Later");
    // Moving the call out keeps it unanswered past the handler; 50 ms later the timer replies 42,
    // not the argument 1.
    kept.emplace(std::move(call));
    answerLater = loop.addOneShotTimer(platform::now() + 0.05, [&] { kept->reply({uint32_t{42}}); });
  }));
  // Refused as a duplicate member even with different signatures.
  EXPECT_FALSE(service.addMethod("Echo", "", "", [](BusMethodCall&) {}));
  ASSERT_TRUE(service.publish());
  // Refused because the table is already registered.
  EXPECT_FALSE(service.addMethod("TooLate", "", "", [](BusMethodCall&) {}));

  struct Case {
    std::string member;
    std::vector<std::string> arguments;
    int exitStatus;
    std::string outputPart;
  };
  // Each case: member, dbus-send arguments, expected exit status and a fragment of output; ""
  // matches any output. int32:5 and no argument both mismatch Echo's "s", and Missing names no
  // method.
  const Case cases[] = {
      {"Echo", {"string:hello"}, 0, "string \"hello\""},
      {"Echo", {"int32:5"}, 1, ""},
      {"Echo", {}, 1, ""},
      {"Quiet", {}, 0, ""},
      {"Refuse", {}, 1, ""},
      {"Later", {"uint32:1"}, 0, "uint32 42"},
      {"Missing", {}, 1, ""},
  };
  // Each call waits for dbus-send to exit, so calls records them in order.
  for (const Case& testCase : cases) {
    CallResult result = callWithDbusSend(loop, testCase.member, testCase.arguments);
    EXPECT_EQ(result.exitStatus, testCase.exitStatus) << testCase.member;
    EXPECT_NE(result.output.find(testCase.outputPart), std::string::npos) << testCase.member << ": " << result.output;
  }
  // Calls with the wrong arguments or to no method never reach a callback.
  EXPECT_EQ(calls, (std::vector<std::string>{"Echo hello", "Quiet", "Refuse", "Later"}));
  // senderPid is asked of the bus daemon; a positive pid shows the lookup worked.
  EXPECT_TRUE(callerPid.has_value() && *callerPid > 0);
}

// A callback that fails stops the loop, which passes the failure on; the caller gets an error,
// not the empty success of a call left unanswered.
TEST_F(BusServiceTest, ACallbackThatFailsAnswersWithAnError) {
  // The exception leaves invoke without setting isHandled, so onMethodCall sends an error reply.
  ASSERT_TRUE(service.addMethod("Fail", "", "s", [](BusMethodCall&) { throw std::runtime_error("broken"); }));
  ASSERT_TRUE(service.publish());
  TestProcess dbusSend({"dbus-send", "--system", "--print-reply", "--dest=net.hushwell.Test", "/net/hushwell/Test",
                        "net.hushwell.Test.Fail"});
  std::optional<int> status;
  auto exited = [&] { return (status = dbusSend.waitForExit(0)).has_value(); };
  // runUntil passes the callback's exception on, so this run ends early, possibly before dbus-send
  // exits.
  EXPECT_THROW((void)platform::runUntil(loop, exited, watchdog), std::runtime_error);
  // If the first run stopped before dbus-send exited, a second run collects its status.
  ASSERT_TRUE(status.has_value() || platform::runUntil(loop, exited, watchdog));
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1) << "dbus-send saw an error";
}

TEST_F(BusServiceTest, CallerIsKnownByNameAndProcess) {
  std::string sender;
  std::optional<pid_t> callerPid;
  ASSERT_TRUE(service.addMethod("Who", "", "", [&](BusMethodCall& call) {
    sender = call.sender();
    callerPid = call.senderPid();
  }));
  ASSERT_TRUE(service.publish());
  TestProcess dbusSend({"dbus-send", "--system", "--print-reply", "--dest=net.hushwell.Test", "/net/hushwell/Test",
                        "net.hushwell.Test.Who"});
  ASSERT_TRUE(platform::runUntil(
      loop, [&] { return callerPid.has_value(); }, watchdog));
  // The pid from the daemon must be the child this test started.
  EXPECT_EQ(*callerPid, dbusSend.pid());
  // rfind(":", 0) == 0 checks that the sender starts with a colon, the form of a unique name.
  EXPECT_EQ(sender.rfind(":", 0), 0u);
}

TEST_F(BusServiceTest, SignalsReachObservers) {
  ASSERT_TRUE(service.addSignal("Changed", "ux"));
  ASSERT_TRUE(service.publish());
  // Refused because the slot is already held.
  EXPECT_FALSE(service.publish());
  // A second connection observes, so the signal has to pass through the bus daemon.
  platform::HandsetBus observer(loop);
  std::vector<platform::BusSignal> received;
  // The well-known name as sender matches whichever connection owns it now.
  platform::SignalRule rule{.sender = "net.hushwell.Test", .interface = "net.hushwell.Test"};
  auto observation =
      observer.observeSignals(rule, [&](const platform::BusSignal& signal) { received.push_back(signal); });
  // uint32 then int64 give "ux", the declared signature.
  ASSERT_TRUE(service.emitSignal("Changed", {uint32_t{1}, int64_t{-2}}));
  ASSERT_TRUE(platform::runUntil(loop, [&] { return !received.empty(); }));
  EXPECT_EQ(received[0].member, "Changed");
  EXPECT_EQ(received[0].path, "/net/hushwell/Test");
  EXPECT_EQ(received[0].values, (std::vector<platform::BusValue>{uint32_t{1}, int64_t{-2}}));
  // The received sender is the emitter's unique name, not the well-known name used in the rule.
  EXPECT_EQ(received[0].sender, bus.uniqueName());
}

}  // namespace
