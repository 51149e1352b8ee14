#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// How a stretch of the screen is meant to look; the terminal maps these to its attributes and
// colours. Everything reads without them too: focus is also marked with glyphs.
enum class TextStyle : std::uint8_t {
  Normal,
  Bar,
  Title,
  BarButton,
  FocusedBarButton,
  Header,
  Focused,
  Dim,
  Bold,
  Frame,
  Button,
  FocusedButton,
  FocusedField,
  Footer,
};

struct StyleRun {
  int column = 0;
  int width = 0;
  TextStyle style = TextStyle::Normal;
};

// The current screen as text: exactly height lines of exactly width columns, with the style of
// each stretch and where the text cursor stands (-1 when no text field is being typed into).
struct Snapshot {
  int width = 0;
  int height = 0;
  std::vector<std::string> lines;
  std::vector<std::vector<StyleRun>> runs;
  int cursorLine = -1;
  int cursorColumn = -1;

  // The lines without their trailing blanks, joined with "\n".
  std::string text() const;
  bool contains(std::string_view text) const { return lineContaining(text) >= 0; }
  // The first line that contains text; -1 when none does.
  int lineContaining(std::string_view text) const;
};

// The glyphs the screen is drawn with: Unicode for UTF-8 terminals, plain ASCII otherwise.
struct GlyphSet {
  bool isAscii = false;
  std::string ellipsis;
  std::string focus;
  std::string disclosure;
  std::string detail;
  std::string checkmark;
  std::string back;
  std::string line;
  std::string frameCorners[4];  // top left, top right, bottom left, bottom right
  std::string frameSide;
  std::string moreAbove;
  std::string moreBelow;
  std::string cursor;
  std::string busy;
  std::string upDown;
  std::string leftRight;

  static const GlyphSet& unicode();
  static const GlyphSet& ascii();
};

}  // namespace ui
