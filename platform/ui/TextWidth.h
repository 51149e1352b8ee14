#pragma once

#include <string>
#include <string_view>
#include <vector>

// Measuring and cutting UTF-8 text in terminal columns.
namespace ui {

// One character as the terminal shows it: a base character with any combining marks after it.
struct Glyph {
  std::string bytes;
  int width = 1;  // columns: 1, or 2 for wide characters
};

// Splits text into glyphs. Control characters and bytes that are not UTF-8 become "?", so that
// text from files can never move the terminal's cursor or change its state.
std::vector<Glyph> splitGlyphs(std::string_view text);

int displayWidth(std::string_view text);

// The text when it fits in width columns; otherwise as much as fits followed by the ellipsis.
std::string fitText(std::string_view text, int width, std::string_view ellipsis);

// Breaks text into lines of at most width columns, at blanks where possible; "\n" starts a line.
std::vector<std::string> wrapText(std::string_view text, int width);

// Text as typed into a field: control characters dropped, invalid UTF-8 dropped.
std::string printableText(std::string_view text);
std::string withoutLastCharacter(std::string_view text);

}  // namespace ui
