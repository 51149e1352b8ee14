/*
 * Turns a drawn screen back into plain text for checks, and holds the two fixed glyph sets the
 * renderer draws with. Both searches read the stored lines as they are, padded to full width.
 */
#include "platform/ui/Snapshot.h"

namespace ui {

// Trailing blanks are cut from a view of each line, so the stored lines keep their full width. No
// newline follows the last line, and an empty snapshot gives an empty string.
std::string Snapshot::text() const {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    while (!line.empty() && line.back() == ' ') {
      line.remove_suffix(1);
    }
    joined += line;
    if (i + 1 < lines.size()) {
      joined += '\n';
    }
  }
  return joined;
}

// Searches the lines with their trailing blanks, so a text ending in a blank can match here though
// text() drops those blanks.
int Snapshot::lineContaining(std::string_view text) const {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Built once on first use and shared by every caller. The initializers follow GlyphSet's field
// order, with the four frame corners as one group.
const GlyphSet& GlyphSet::unicode() {
  static const GlyphSet glyphs{false,         "\u2026", "\u25B6",
                               "\u203A",      "\u24D8", "\u2713",
                               "\u2039",      "\u2500", {"\u250C", "\u2510", "\u2514", "\u2518"},
                               "\u2502",      "\u25B2", "\u25BC",
                               "\u258F",      "\u27F3", "\u2191\u2193",
                               "\u2190\u2192"};
  return glyphs;
}

const GlyphSet& GlyphSet::ascii() {
  // Every glyph is plain ASCII, and focus and disclosure share one glyph. The three-character
  // ellipsis is cut to its first character while a field is typed into.
  static const GlyphSet glyphs{true, "...", ">", ">", "i", "v",     "<",    "-", {"+", "+", "+", "+"},
                               "|",  "^",   "v", "_", "*", "Up/Dn", "Lt/Rt"};
  return glyphs;
}

}  // namespace ui
