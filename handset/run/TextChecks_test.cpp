#include "handset/run/TextChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(TextChecks, NotificationNamesArePrintableUtf8OfModestLength) {
  struct Case {
    std::string text;
    bool isName;
  };
  const Case cases[] = {
      {"com.brindlewerk.manualModeRequestOn", true},
      {"Grüße", true},
      {"", false},
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},
      {"new\nline", false},
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past the last code point
      {"\xF0\x9F\x94\x95", true},   // a bell with a stroke
  };
  for (const Case& test : cases) {
    EXPECT_EQ(handset::isNotificationName(test.text), test.isName) << test.text;
  }
}

}  // namespace
