/*
 * Paints a Snapshot with the curses library. startTerminalColours registers the colour pairs once
 * the library has started. paintSnapshot then erases the screen and writes each line, taking each
 * glyph's attributes from the line's style runs through attributesFor. Neighbouring glyphs with
 * the same attributes are collected and written with a single call.
 */
#include "platform/ui/TerminalPainter.h"

#include <curses.h>

#include "platform/ui/TextWidth.h"

namespace ui {
namespace {

// Pair numbers start at 1 because curses keeps pair 0 for the terminal's default colours.
enum ColourPair : short { BarPair = 1, HeaderPair, FramePair, FooterPair, DimPair };

// Without colours, colour() gives A_NORMAL. The bar styles are then plain, Dim falls back to
// A_DIM, and the focused styles still show because they use reverse and bold.
attr_t attributesFor(TextStyle style, bool hasColours) {
  auto colour = [hasColours](ColourPair pair) { return hasColours ? COLOR_PAIR(pair) : A_NORMAL; };
  switch (style) {
    case TextStyle::Normal:
      return A_NORMAL;
    case TextStyle::Bar:
    case TextStyle::BarButton:
      return colour(BarPair);
    case TextStyle::Title:
      return colour(BarPair) | A_BOLD;
    case TextStyle::FocusedBarButton:
    case TextStyle::Focused:
    case TextStyle::FocusedButton:
      return A_REVERSE | A_BOLD;
    case TextStyle::Header:
      return colour(HeaderPair) | A_BOLD;
    case TextStyle::Dim:
      return hasColours ? colour(DimPair) : A_DIM;
    case TextStyle::Bold:
      return A_BOLD;
    case TextStyle::Frame:
      return colour(FramePair) | A_BOLD;
    case TextStyle::Button:
      return A_BOLD;
    case TextStyle::FocusedField:
      return A_BOLD | A_UNDERLINE;
    case TextStyle::Footer:
      return colour(FooterPair);
  }
  return A_NORMAL;
}

}  // namespace

bool startTerminalColours() {
  if (!has_colors() || start_color() != OK) {
    return false;
  }
  (void)use_default_colors();
  init_pair(BarPair, COLOR_WHITE, COLOR_BLUE);
  init_pair(HeaderPair, COLOR_CYAN, -1);
  init_pair(FramePair, COLOR_YELLOW, -1);
  init_pair(FooterPair, COLOR_BLACK, COLOR_CYAN);
  init_pair(DimPair, COLOR_BLUE, -1);
  return true;
}

// Lines past the snapshot's height or the screen's LINES are not painted. The runs of a line are
// read in column order, and runIndex only moves forward.
void paintSnapshot(const Snapshot& snapshot, bool hasColours) {
  erase();
  for (int line = 0; line < snapshot.height && line < LINES; ++line) {
    const std::string& text = snapshot.lines[static_cast<std::size_t>(line)];
    const std::vector<StyleRun>& runs = snapshot.runs[static_cast<std::size_t>(line)];
    std::size_t runIndex = 0;
    int column = 0;
    std::string pending;
    int pendingColumn = 0;
    attr_t pendingAttributes = A_NORMAL;
    auto flush = [&] {
      if (!pending.empty()) {
        attrset(pendingAttributes);
        mvaddstr(line, pendingColumn, pending.c_str());
        pending.clear();
      }
    };
    for (const Glyph& glyph : splitGlyphs(text)) {
      // Moves to the last run that starts at or before this column. For example, with runs at
      // columns 0 and 5, the glyph at column 5 takes the second run.
      while (runIndex + 1 < runs.size() && runs[runIndex + 1].column <= column) {
        ++runIndex;
      }
      // A line with no runs is painted with normal attributes.
      attr_t attributes = runs.empty() ? A_NORMAL : attributesFor(runs[runIndex].style, hasColours);
      // When the attributes change, the batch gathered so far is written at its own start column
      // and a new batch starts here.
      if (pending.empty() || attributes != pendingAttributes) {
        flush();
        pendingColumn = column;
        pendingAttributes = attributes;
      }
      // The last cell of the screen is left alone: writing it scrolls some terminals.
      if (line == LINES - 1 && column + glyph.width >= COLS) {
        break;
      }
      pending += glyph.bytes;
      column += glyph.width;
    }
    flush();
  }
  // Resets the attributes, so later curses output does not inherit the last run's style.
  attrset(A_NORMAL);
}

}  // namespace ui
