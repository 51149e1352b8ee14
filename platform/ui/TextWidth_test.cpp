/*
 * Checks the column arithmetic of TextWidth against strings worked out by hand, for fitting with
 * an ellipsis, wrapping, and editing typed text.
 */
#include "platform/ui/TextWidth.h"

#include <gtest/gtest.h>

namespace {

TEST(TextWidth, FitsTextInColumnsWithAnEllipsis) {
  struct Case {
    std::string text;
    int width;
    std::string expected;
  } cases[] = {
      {"Silent Now", 20, "Silent Now"},
      {"Silent Now", 10, "Silent Now"},
      {"Silent Now", 9, "Silent N\u2026"},
      {"caf\u00e9 au lait", 6, "caf\u00e9\u2026"},
      {"\u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8", 7, "\u65e5\u672c\u8a9e\u2026"},
      {"e\u0301e\u0301e\u0301e\u0301", 3, "e\u0301e\u0301\u2026"},
      {"abc", 0, ""},
      {"bell\x07 and \x1b[31mred", 40, "bell? and ?[31mred"},
      {"bad \xff\xfe bytes", 40, "bad ?? bytes"},
  };
  for (const Case& c : cases) {
    std::string fitted = ui::fitText(c.text, c.width, "\u2026");
    EXPECT_EQ(fitted, c.expected) << c.text << " in " << c.width;
    EXPECT_LE(ui::displayWidth(fitted), std::max(c.width, 0)) << c.text;
  }
}

TEST(TextWidth, WrapsAtBlanksAndBreaksLongWords) {
  EXPECT_EQ(ui::wrapText("one two three four", 9), (std::vector<std::string>{"one two", "three", "four"}));
  EXPECT_EQ(ui::wrapText("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_EQ(ui::wrapText("line\n\nafter", 10), (std::vector<std::string>{"line", "", "after"}));
}

TEST(TextWidth, TypingKeepsWholeCharacters) {
  // Tab and Escape are dropped as controls and 0xFF as a bad byte; the two-byte character is kept.
  EXPECT_EQ(ui::printableText("a\tb\x1b\xff\u00e9"), "ab\u00e9");
  EXPECT_EQ(ui::withoutLastCharacter("caf\u00e9"), "caf");
  EXPECT_EQ(ui::withoutLastCharacter("e\u0301"), "");
  EXPECT_EQ(ui::withoutLastCharacter(""), "");
}

}  // namespace
