/*
 * Tests HandsetBus against a private test bus daemon, against addresses where no daemon answers,
 * and against a daemon that ends mid-run. Covered are the choice of address from the environment,
 * connecting through the handset root, and that the bus clients fail quietly without a bus. Also
 * covered are unicast signals, match rule quoting, name ownership, and a loop that keeps running
 * without spinning once the bus is gone. ScopedEnvironment and SilentListener set up those
 * conditions.
 */
#include "platform/bus/HandsetBus.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/bus/BusAddress.h"
#include "platform/bus/BusService.h"
#include "platform/bus/PowerClient.h"
#include "platform/bus/PreferenceNotice.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestLoop.h"

namespace {

using platform::BusSignal;
using platform::HandsetBus;
using platform::RunLoop;

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
 public:
  // Saves the previous value, or its absence, before changing it, so that the destructor can put
  // it back.
  void set(const char* name, const std::optional<std::string>& value) {
    if (const char* previous = std::getenv(name)) {
      saved_.push_back({name, std::string(previous)});
    } else {
      saved_.push_back({name, std::nullopt});
    }
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    // Restores in reverse, so that when a name was set twice, the value saved first, the original,
    // is written last and wins.
    for (auto entry = saved_.rbegin(); entry != saved_.rend(); ++entry) {
      if (entry->second) {
        setenv(entry->first.c_str(), entry->second->c_str(), 1);
      } else {
        unsetenv(entry->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(HandsetBusAddress, FollowsTheEnvironmentThenTheHandsetRoot) {
  struct Case {
    std::optional<std::string> busAddress;
    std::optional<std::string> root;
    std::string expected;
  };
  // Trace: a set, non-empty address wins; unset or empty falls back to the root plus
  // private/var/run/dbus/system_bus_socket, with a trailing slash dropped; a space and a comma
  // become %20 and %2c; an unset root or "/" gives /run/dbus/system_bus_socket.
  const Case cases[] = {
      {"unix:path=/elsewhere", "/handset", "unix:path=/elsewhere"},
      {std::nullopt, "/handset", "unix:path=/handset/private/var/run/dbus/system_bus_socket"},
      {"", "/handset/", "unix:path=/handset/private/var/run/dbus/system_bus_socket"},
      {std::nullopt, "/my handset,1", "unix:path=/my%20handset%2c1/private/var/run/dbus/system_bus_socket"},
      {std::nullopt, std::nullopt, "unix:path=/run/dbus/system_bus_socket"},
      {std::nullopt, "/", "unix:path=/run/dbus/system_bus_socket"},
  };
  for (const Case& testCase : cases) {
    // Made inside the loop, so each case's variables are restored before the next case sets its
    // own.
    ScopedEnvironment environment;
    environment.set("DBUS_SYSTEM_BUS_ADDRESS", testCase.busAddress);
    environment.set("HUSHWELL_ROOT", testCase.root);
    EXPECT_EQ(platform::handsetBusAddress(), testCase.expected)
        << "address " << testCase.busAddress.value_or("(unset)") << ", root " << testCase.root.value_or("(unset)");
  }
}

TEST(HandsetBus, ConnectsToTheSocketUnderTheHandsetRoot) {
  // The process id in the name keeps test runs at the same time apart.
  std::string root = std::filesystem::temp_directory_path() / ("hushwell-root-" + std::to_string(getpid()));
  std::filesystem::create_directories(root + "/private/var/run/dbus");
  {
    platform::TestBus testBus(
        {.socketPath = root + "/private/var/run/dbus/system_bus_socket", .exportsAddress = false});
    ASSERT_TRUE(testBus.isRunning());
    ScopedEnvironment environment;
    environment.set("DBUS_SYSTEM_BUS_ADDRESS", std::nullopt);
    environment.set("HUSHWELL_ROOT", root);
    RunLoop loop;
    HandsetBus bus(loop);
    EXPECT_TRUE(bus.isConnected());
    // rfind from position 0 checks that the unique name begins with a colon.
    EXPECT_EQ(bus.uniqueName().rfind(":", 0), 0u);
  }
  std::filesystem::remove_all(root);
}

// A socket that accepts connections but never speaks, like a bus daemon that hangs.
class SilentListener {
 public:
  explicit SilentListener(const std::string& path) : path_(path) {
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most sizeof sun_path - 1 bytes; the zero-initialised address keeps the path
    // terminated.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    (void)bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    (void)listen(socket_, 4);
  }
  ~SilentListener() {
    close(socket_);
    // Removes the socket file, which bind left on disk.
    unlink(path_.c_str());
  }

 private:
  std::string path_;
  int socket_ = -1;
};

// Whatever stands in for the bus, the program keeps working: nothing is sent or received,
// nothing throws, requests fail quietly, and the loop still runs its timers.
TEST(HandsetBus, WithoutABusEverythingDoesNothing) {
  std::string silentPath = std::filesystem::temp_directory_path() / ("hushwell-silent-" + std::to_string(getpid()));
  SilentListener silent(silentPath);
  // A path with no socket, an address that cannot be parsed, and a daemon that accepts but never
  // answers.
  const std::string addresses[] = {
      "unix:path=/nonexistent/hushwell/system_bus_socket",
      "not an address",
      "unix:path=" + silentPath,
  };
  for (const std::string& address : addresses) {
    ScopedEnvironment environment;
    environment.set("DBUS_SYSTEM_BUS_ADDRESS", address);
    RunLoop loop;
    HandsetBus bus(loop);
    EXPECT_FALSE(bus.isConnected()) << address;
    EXPECT_EQ(bus.uniqueName(), "") << address;

    platform::SystemNotificationCenter center(bus);
    int received = 0;
    auto observation = center.observe([&received](const std::string&) { ++received; });
    EXPECT_FALSE(observation->isActive()) << address;
    center.post("com.brindlewerk.statusChanged");
    platform::PreferenceNotice(bus).post("com.apple.springboard", "ringtone");

    platform::PowerClient power(bus);
    EXPECT_FALSE(power.registerForMessages([](uint32_t, int64_t) {})) << address;
    EXPECT_FALSE(power.allowPowerChange(1)) << address;
    EXPECT_FALSE(power.schedulePowerUp(1e9)) << address;

    platform::BusService service(bus, "/net/hushwell/Test", "net.hushwell.Test");
    EXPECT_FALSE(service.publish()) << address;
    EXPECT_FALSE(bus.requestName("net.hushwell.Test")) << address;
    EXPECT_FALSE(bus.callMethod({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus"}, "GetId"))
        << address;

    bool hasTimerFired = false;
    // Due at once; the loop reaching it shows that a failed bus does not stop timers from running.
    auto timer = loop.addOneShotTimer(0, [&] { hasTimerFired = true; });
    EXPECT_TRUE(platform::runUntil(loop, [&] { return hasTimerFired; })) << address;
    EXPECT_EQ(received, 0) << address;
  }
}

TEST(HandsetBus, SignalToADestinationReachesOnlyThatConnection) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  RunLoop loop;
  // Three connections on one loop, so that all of their signals are delivered by the same
  // runUntil.
  HandsetBus sender(loop), addressee(loop), bystander(loop);
  platform::SignalRule rule{.path = "/net/hushwell/Test", .interface = "net.hushwell.Test", .member = "Ping"};
  std::vector<std::string> toAddressee, toBystander;
  auto addresseeObservation = addressee.observeSignals(
      rule, [&](const BusSignal& signal) { toAddressee.push_back(std::get<std::string>(signal.values[0])); });
  auto bystanderObservation = bystander.observeSignals(
      rule, [&](const BusSignal& signal) { toBystander.push_back(std::get<std::string>(signal.values[0])); });

  // The bus daemon handles one sender's messages in order, so the broadcast after the unicast
  // marks the point by which the bystander would have seen the unicast too.
  ASSERT_TRUE(sender.emitSignal("/net/hushwell/Test", "net.hushwell.Test", "Ping", {std::string("direct")},
                                addressee.uniqueName()));
  ASSERT_TRUE(sender.emitSignal("/net/hushwell/Test", "net.hushwell.Test", "Ping", {std::string("everyone")}));
  ASSERT_TRUE(platform::runUntil(loop, [&] { return toAddressee.size() == 2 && toBystander.size() == 1; }));
  EXPECT_EQ(toAddressee, (std::vector<std::string>{"direct", "everyone"}));
  EXPECT_EQ(toBystander, (std::vector<std::string>{"everyone"}));
}

TEST(HandsetBus, MatchRuleValuesAreQuoted) {
  struct Case {
    platform::SignalRule rule;
    std::string expected;
  };
  // Trace: an empty rule gives only the type; a quote inside a value closes the quoting, adds an
  // escaped quote and reopens it, so it's becomes 'it'\''s'.
  const Case cases[] = {
      {{}, "type='signal'"},
      {{.sender = "net.hushwell.handset.Power", .member = "Message"},
       "type='signal',sender='net.hushwell.handset.Power',member='Message'"},
      {{.arg0 = "it's"}, "type='signal',arg0='it'\\''s'"},
  };
  for (const Case& testCase : cases) {
    EXPECT_EQ(platform::signalMatchRule(testCase.rule), testCase.expected);
  }
}

TEST(HandsetBus, OneOwnerPerName) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  RunLoop loop;
  HandsetBus first(loop), second(loop);
  ASSERT_TRUE(first.requestName("net.hushwell.Test"));
  // A second request by the owner succeeds; the other connection is refused while the name is
  // held.
  EXPECT_TRUE(first.requestName("net.hushwell.Test"));
  EXPECT_FALSE(second.requestName("net.hushwell.Test"));
  EXPECT_EQ(second.nameOwner("net.hushwell.Test"), first.uniqueName());
  // All the connections live in this test process, so the bus daemon reports its own pid.
  EXPECT_EQ(second.pidOfName("net.hushwell.Test"), getpid());
  ASSERT_TRUE(first.releaseName("net.hushwell.Test"));
  // Once released, the name has no owner until the second connection takes it.
  EXPECT_EQ(second.nameOwner("net.hushwell.Test"), std::nullopt);
  EXPECT_TRUE(second.requestName("net.hushwell.Test"));
}

// The bus daemon ends while the program runs: the program goes on with its timers, without
// spinning on the dead connection, and what it sends from then on goes nowhere.
TEST(HandsetBus, ProgramKeepsRunningWhenTheBusGoesAway) {
  // Held by pointer so that the daemon can be ended in the middle of the test.
  auto testBus = std::make_unique<platform::TestBus>();
  ASSERT_TRUE(testBus->isRunning());
  RunLoop loop;
  HandsetBus bus(loop);
  platform::SystemNotificationCenter center(bus);
  auto observation = center.observe([](const std::string&) {});
  ASSERT_TRUE(bus.isConnected());
  testBus.reset();

  int firings = 0;
  // Fires every 0.05 s, so ten firings take about half a second.
  auto timer = loop.addRepeatingTimer(platform::now(), 0.05, [&] { ++firings; });
  // User CPU time around the wait: a loop that kept waking on the dead connection would use most
  // of that half second, well over the 0.25 s limit.
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  EXPECT_TRUE(platform::runUntil(loop, [&] { return firings >= 10 && !bus.isConnected(); }));
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  double busySeconds = static_cast<double>(after.ru_utime.tv_sec - before.ru_utime.tv_sec) +
                       static_cast<double>(after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6;
  EXPECT_LT(busySeconds, 0.25) << "the loop spins";
  // Posting after the bus is gone must not throw, and sending reports false.
  center.post("com.brindlewerk.statusChanged");
  EXPECT_FALSE(bus.emitSignal("/net/hushwell/Test", "net.hushwell.Test", "Ping", {}));
}

}  // namespace
