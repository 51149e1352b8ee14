#include "platform/HandsetRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(HandsetRoot, MapsHandsetPathsUnderTheRoot) {
  ::setenv("HUSHWELL_ROOT", "/tmp/phone/", 1);
  EXPECT_EQ(handsetPath("/Applications/Hushwell.app/settings.plist"),
            "/tmp/phone/Applications/Hushwell.app/settings.plist");
  ::unsetenv("HUSHWELL_ROOT");
  EXPECT_EQ(handsetPath("/Applications/Hushwell.app"), "/Applications/Hushwell.app");
}

}  // namespace
}  // namespace platform
