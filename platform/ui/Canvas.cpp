/*
 * Draws text into a row-major grid of cells and turns it into a Snapshot. A two-column character
 * takes a cell holding its bytes plus a continuation cell with an empty glyph; clearCell blanks
 * the partner of either half, so no overwrite leaves half a character. put fits the text to the
 * room first, then writes glyph by glyph, and toSnapshot joins each line's glyphs and merges
 * neighbouring cells of one style into runs.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/ui/TextWidth.h"

namespace ui {

// Negative sizes become 0, so the cell count is never built from a negative product; a zero-sized
// canvas drops every write.
Canvas::Canvas(int width, int height, std::string ellipsis)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      ellipsis_(std::move(ellipsis)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

// The null result off the grid is how every writer clips.
Canvas::Cell* Canvas::at(int line, int column) {
  if (line < 0 || line >= height_ || column < 0 || column >= width_) {
    return nullptr;
  }
  return &cells_[static_cast<std::size_t>(line) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)];
}

// Blanks a cell; when it held half of a wide character, the other half is blanked as well.
void Canvas::clearCell(int line, int column, TextStyle style) {
  Cell* cell = at(line, column);
  if (cell == nullptr) {
    return;
  }
  if (cell->isContinuation) {
    if (Cell* left = at(line, column - 1)) {
      *left = Cell{" ", left->style, false};
    }
  } else if (Cell* right = at(line, column + 1); right != nullptr && right->isContinuation) {
    *right = Cell{" ", right->style, false};
  }
  *cell = Cell{" ", style, false};
}

int Canvas::put(int line, int column, std::string_view text, TextStyle style, int maxWidth) {
  // A negative column is let through: its room counts from there, and cells left of the grid are
  // dropped by at.
  if (line < 0 || line >= height_ || column >= width_) {
    return 0;
  }
  int room = width_ - column;
  if (maxWidth >= 0) {
    room = std::min(room, maxWidth);
  }
  std::string fitted = fitText(text, room, ellipsis_);
  int written = 0;
  for (const Glyph& glyph : splitGlyphs(fitted)) {
    int x = column + written;
    // A wide glyph crossing the right edge or the room becomes one blank and ends the write; with
    // room 3 after "ab", the wide glyph gives a blank in the third column and put returns 3.
    if (glyph.width == 2 && (x + 1 >= width_ || written + 2 > room)) {
      clearCell(line, x, style);
      written += 1;
      break;
    }
    clearCell(line, x, style);
    if (glyph.width == 2) {
      clearCell(line, x + 1, style);
    }
    if (Cell* cell = at(line, x)) {
      cell->glyph = glyph.bytes;
    }
    if (glyph.width == 2) {
      if (Cell* right = at(line, x + 1)) {
        right->isContinuation = true;
        right->glyph.clear();
      }
    }
    written += glyph.width;
  }
  return written;
}

void Canvas::fill(int line, int column, int width, std::string_view glyph, TextStyle style) {
  for (int x = column; x < column + width; ++x) {
    clearCell(line, x, style);
    if (Cell* cell = at(line, x)) {
      cell->glyph = std::string(glyph);
    }
  }
}

// Leaves glyphs and continuation marks as they are, so a wide character keeps both halves.
void Canvas::restyle(int line, int column, int width, TextStyle style) {
  for (int x = column; x < column + width; ++x) {
    if (Cell* cell = at(line, x)) {
      cell->style = style;
    }
  }
}

void Canvas::setCursor(int line, int column) {
  cursorLine_ = line;
  cursorColumn_ = column;
}

Snapshot Canvas::toSnapshot() const {
  Snapshot snapshot;
  snapshot.width = width_;
  snapshot.height = height_;
  snapshot.cursorLine = cursorLine_;
  snapshot.cursorColumn = cursorColumn_;
  for (int line = 0; line < height_; ++line) {
    std::string text;
    std::vector<StyleRun> runs;
    for (int column = 0; column < width_; ++column) {
      // Reads cells_ directly because at is not const. A continuation cell adds no text but still
      // widens its run by one, so run widths count columns, not bytes.
      const Cell& cell =
          cells_[static_cast<std::size_t>(line) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)];
      text += cell.glyph;
      if (!runs.empty() && runs.back().style == cell.style) {
        runs.back().width += 1;
      } else {
        runs.push_back({column, 1, cell.style});
      }
    }
    snapshot.lines.push_back(std::move(text));
    snapshot.runs.push_back(std::move(runs));
  }
  return snapshot;
}

}  // namespace ui
