#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Snapshot.h"

namespace ui {

// A grid of terminal cells that the screen is drawn into, then turned into a Snapshot. Writes
// outside the grid are clipped; a wide character that does not fit becomes a blank.
class Canvas {
 public:
  Canvas(int width, int height, std::string ellipsis);

  int width() const { return width_; }
  int height() const { return height_; }

  // Writes text from (line, column) in at most maxWidth columns (to the right edge when
  // negative), ending in the ellipsis when it does not fit. Gives the columns written.
  int put(int line, int column, std::string_view text, TextStyle style, int maxWidth = -1);
  // Repeats a one-column glyph over width columns.
  void fill(int line, int column, int width, std::string_view glyph, TextStyle style);
  // Changes the style of cells without changing their text.
  void restyle(int line, int column, int width, TextStyle style);
  void setCursor(int line, int column);

  Snapshot toSnapshot() const;

 private:
  struct Cell {
    std::string glyph = " ";
    TextStyle style = TextStyle::Normal;
    bool isContinuation = false;
  };

  Cell* at(int line, int column);
  void clearCell(int line, int column, TextStyle style);

  int width_;
  int height_;
  std::string ellipsis_;
  std::vector<Cell> cells_;
  int cursorLine_ = -1;
  int cursorColumn_ = -1;
};

}  // namespace ui
