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
  // Another handset's directory, named explicitly, whatever this program's own root is.
  EXPECT_EQ(handsetPathUnder("/tmp/other//", "/Applications"), "/tmp/other/Applications");
  EXPECT_EQ(handsetPathUnder("/", "/Applications"), "/Applications");
}

}  // namespace
}  // namespace platform
