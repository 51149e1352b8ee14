#include "platform/gio/SessionNameWatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"
#include "platform/gio/GioThread.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestLoop.h"

namespace {

using platform::GioThread;
using platform::HandsetBus;
using platform::RunLoop;
using platform::SessionNameWatch;

constexpr const char* ServiceName = "net.hushwell.test.Watched";

// The watch follows a service that starts, ends and starts again, on the loop's thread. The
// private bus serves as the session bus; the test owns the name through a handset bus
// connection to the same daemon.
TEST(SessionNameWatch, FollowsAServiceThatComesAndGoes) {
  platform::TestBus bus;
  ASSERT_TRUE(bus.isRunning());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  RunLoop loop;
  GioThread thread;
  std::vector<bool> seen;
  SessionNameWatch watch(thread, loop, ServiceName, [&](bool isOwned) { seen.push_back(isOwned); });
  ASSERT_TRUE(watch.isActive());
  ASSERT_TRUE(platform::runUntil(loop, [&] { return !seen.empty(); }));
  EXPECT_FALSE(seen.back()) << "nobody owns the name at first";

  for (int round = 0; round < 2; ++round) {
    std::optional<HandsetBus> service(std::in_place, loop);
    ASSERT_TRUE(service->requestName(ServiceName));
    EXPECT_TRUE(platform::runUntil(loop, [&] { return seen.back(); })) << "round " << round;
    service.reset();
    EXPECT_TRUE(platform::runUntil(loop, [&] { return !seen.back(); })) << "round " << round;
  }
}

TEST(SessionNameWatch, WithoutASessionBusTheNameIsNotOwned) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/hushwell-bus", 1);
  RunLoop loop;
  GioThread thread;
  std::optional<bool> seen;
  SessionNameWatch watch(thread, loop, ServiceName, [&](bool isOwned) { seen = isOwned; });
  ASSERT_TRUE(platform::runUntil(loop, [&] { return seen.has_value(); }));
  EXPECT_FALSE(*seen);
}

}  // namespace
