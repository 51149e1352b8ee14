#pragma once

#include <string>
#include <vector>

#include "platform/ui/Snapshot.h"

namespace ui {

class TableViewCell;
class TextField;

struct PresentedLine {
  std::string text;
  TextStyle style = TextStyle::Normal;
};

// What a table cell shows in the terminal, before it is placed on the screen.
struct CellPresentation {
  std::string glyph;                 // the picture's glyph; "" without a picture
  std::vector<PresentedLine> lines;  // at least one
  std::string widget;                // a switch: "[ ON]" or "[OFF]"
  std::string accessory;             // disclosure, detail or checkmark glyph
  TextField* field = nullptr;        // a text field, shown at the end of the first line
};

// The cell's text, else its labels (a line per row of labels, top to bottom, left to right),
// then any text view wrapped to textWidth: as many lines as its frame is high (one per 20 points)
// and at most maxTextViewLines, from its top line on, the edge marked where more lies above or
// below; a text view that may not scroll is cut instead, its last line saying that it goes on.
CellPresentation presentCell(TableViewCell& cell, bool isTableEditing, int textWidth, const GlyphSet& glyphs,
                             int maxTextViewLines = 1 << 20);

}  // namespace ui
