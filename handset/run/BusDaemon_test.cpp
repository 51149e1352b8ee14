/*
 * Checks that busConfiguration puts the socket path into the listen element with both escapes
 * applied, for a plain path, a path with a space, and one with &, < and >. Also checks that it
 * adds no per-user allow rule, which leaves who may connect to the daemon's default.
 */
#include "handset/run/BusDaemon.h"

#include <gtest/gtest.h>

namespace {

// The socket's path goes into a D-Bus address inside XML: both escapes apply, in that order.
TEST(BusConfiguration, ListensOnTheHandsetsSocketWhateverItsPathHolds) {
  struct Case {
    std::string socketPath;
    std::string listen;
  };
  const Case cases[] = {
      {"/tmp/phone/private/var/run/dbus/system_bus_socket",
       "<listen>unix:path=/tmp/phone/private/var/run/dbus/system_bus_socket</listen>"},
      {"/tmp/my phone/s", "<listen>unix:path=/tmp/my%20phone/s</listen>"},
      {"/tmp/a&b<c>/s", "<listen>unix:path=/tmp/a%26b%3cc%3e/s</listen>"},
  };
  for (const Case& test : cases) {
    std::string configuration = handset::busConfiguration(test.socketPath);
    EXPECT_NE(configuration.find(test.listen), std::string::npos) << configuration;
  }
  std::string configuration = handset::busConfiguration("/tmp/s");
  EXPECT_EQ(configuration.find("<allow user="), std::string::npos) << "only the handset's own user connects";
}

}  // namespace
