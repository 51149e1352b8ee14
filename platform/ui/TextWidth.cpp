/*
 * Measures UTF-8 text in terminal columns. decode reads one strict UTF-8 sequence. splitGlyphs
 * turns text into glyphs of width 1 or 2, joins combining marks to the glyph before them and shows
 * bad bytes and control characters as "?". displayWidth, fitText and wrapText all work on those
 * glyphs. printableText and withoutLastCharacter serve typing: the first drops what cannot be
 * shown, the second removes a whole glyph.
 */
#include "platform/ui/TextWidth.h"

#include <cstdint>

namespace ui {
namespace {

// Both ends are included.
struct Range {
  char32_t first;
  char32_t last;
};

// Code points in these ranges take no column and attach to the glyph before them.
constexpr Range CombiningRanges[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

constexpr Range WideRanges[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
};

// A linear scan that stops at the first range holding c.
template <std::size_t N>
bool inRanges(char32_t c, const Range (&ranges)[N]) {
  for (const Range& range : ranges) {
    if (c >= range.first && c <= range.last) {
      return true;
    }
  }
  return false;
}

// Decodes one UTF-8 sequence at text[at]; gives its length, or 0 when the bytes are not UTF-8.
std::size_t decode(std::string_view text, std::size_t at, char32_t& c) {
  auto byte = static_cast<unsigned char>(text[at]);
  // The lead byte sets the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx
  // gives 4. A continuation byte or anything from 0xF8 up gives 0, as does a sequence cut off by
  // the end of the text.
  std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  c = length == 1 ? byte : length == 2 ? (byte & 0x1F) : length == 3 ? (byte & 0x0F) : (byte & 0x07);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[at + i]);
    if ((next >> 6) != 0x2) {
      return 0;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Rejects overlong forms. For example, 0xC0 0x80 decodes to 0, which is below smallest[2] =
  // 0x80. Surrogates and values above 0x10FFFF are rejected as well.
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// Covers C0, DEL and C1 controls, plus the line and paragraph separators.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

}  // namespace

std::vector<Glyph> splitGlyphs(std::string_view text) {
  std::vector<Glyph> glyphs;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    std::size_t length = decode(text, at, c);
    if (length == 0 || isControl(c)) {
      glyphs.push_back({"?", 1});
      // A bad byte uses up only itself, so "\xff\xfe" gives two "?" glyphs.
      at += length == 0 ? 1 : length;
      continue;
    }
    std::string_view bytes = text.substr(at, length);
    at += length;
    if (inRanges(c, CombiningRanges)) {
      // A combining mark at the very start has no base glyph and is dropped.
      if (!glyphs.empty()) {
        glyphs.back().bytes += bytes;
      }
      continue;
    }
    glyphs.push_back({std::string(bytes), inRanges(c, WideRanges) ? 2 : 1});
  }
  return glyphs;
}

int displayWidth(std::string_view text) {
  int width = 0;
  for (const Glyph& glyph : splitGlyphs(text)) {
    width += glyph.width;
  }
  return width;
}

// Trace "Silent Now" at width 9 with an ellipsis of width 1: the total of 10 is over 9, so room is
// 8 and "Silent N" is taken before the ellipsis. When the ellipsis alone is wider than width, room
// is negative and only the first width bytes of the ellipsis are returned.
std::string fitText(std::string_view text, int width, std::string_view ellipsis) {
  if (width <= 0) {
    return {};
  }
  std::vector<Glyph> glyphs = splitGlyphs(text);
  int total = 0;
  for (const Glyph& glyph : glyphs) {
    total += glyph.width;
  }
  std::string result;
  if (total <= width) {
    for (const Glyph& glyph : glyphs) {
      result += glyph.bytes;
    }
    return result;
  }
  int room = width - displayWidth(ellipsis);
  int used = 0;
  for (const Glyph& glyph : glyphs) {
    if (used + glyph.width > room) {
      break;
    }
    result += glyph.bytes;
    used += glyph.width;
  }
  // Blanks before the ellipsis would hide where the text was cut.
  while (!result.empty() && result.back() == ' ') {
    result.pop_back();
  }
  return room >= 0 ? result + std::string(ellipsis) : std::string(ellipsis.substr(0, width));
}

// Each '\n' ends a paragraph, and every paragraph gives at least one line. An empty paragraph
// gives "", and a text ending in '\n' ends with an empty line, because the loop also runs when
// start equals the size.
std::vector<std::string> wrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width <= 0) {
    return lines;
  }
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string line;
    int lineWidth = 0;
    std::string word;
    int wordWidth = 0;
    auto flushWord = [&] {
      // The word goes on the current line after one blank if it fits there; otherwise the current
      // line is finished first. Runs of blanks therefore collapse to one, and leading blanks
      // vanish.
      if (lineWidth > 0 && lineWidth + 1 + wordWidth > width) {
        lines.push_back(line);
        line.clear();
        lineWidth = 0;
      }
      if (lineWidth > 0) {
        line += ' ';
        lineWidth += 1;
      }
      line += word;
      lineWidth += wordWidth;
      word.clear();
      wordWidth = 0;
    };
    for (const Glyph& glyph : splitGlyphs(paragraph)) {
      if (glyph.bytes == " ") {
        if (wordWidth > 0) {
          flushWord();
        }
        continue;
      }
      // A word longer than a line is broken where the line ends.
      if (wordWidth + glyph.width > width) {
        flushWord();
        lines.push_back(line);
        line.clear();
        lineWidth = 0;
      }
      word += glyph.bytes;
      wordWidth += glyph.width;
    }
    if (wordWidth > 0) {
      flushWord();
    }
    // Pushed even when empty, so that blank paragraphs keep their line.
    lines.push_back(line);
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  return lines;
}

// Unlike splitGlyphs, this drops bad bytes and controls instead of showing "?". For example,
// "a\tb" becomes "ab".
std::string printableText(std::string_view text) {
  std::string result;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    std::size_t length = decode(text, at, c);
    if (length == 0) {
      ++at;
      continue;
    }
    if (!isControl(c)) {
      result += text.substr(at, length);
    }
    at += length;
  }
  return result;
}

std::string withoutLastCharacter(std::string_view text) {
  // The last glyph starts at the last character that is not a combining mark.
  std::size_t lastStart = 0;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    std::size_t length = decode(text, at, c);
    if (length == 0 || !inRanges(c, CombiningRanges)) {
      lastStart = at;
    }
    at += length == 0 ? 1 : length;
  }
  return std::string(text.substr(0, lastStart));
}

}  // namespace ui
