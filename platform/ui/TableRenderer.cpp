#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/CellPresenter.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextWidth.h"

// Draws a table as lines: section headers, and each row's lines with its focus mark, picture,
// text, switch and accessory.
namespace ui {
namespace {

constexpr int TextColumn = 3;

struct TableLine {
  enum class Kind { Blank, Header, Row };
  Kind kind = Kind::Blank;
  int section = 0;
  std::size_t rowIndex = 0;  // into the presented rows
  int lineInRow = 0;
};

struct PresentedRow {
  IndexPath place;
  CellPresentation presentation;
};

// Draws "[text]" from column to end; the field being typed into shows its end and the cursor.
void drawField(Canvas& canvas, int line, int column, int end, const TextField& field, bool isTyping, bool isFocused,
               const GlyphSet& glyphs) {
  int room = end - column - 2;
  if (room < 1) {
    return;
  }
  TextStyle base = isFocused ? TextStyle::Focused : TextStyle::Normal;
  canvas.put(line, column, "[", base);
  canvas.put(line, end - 1, "]", base);
  if (field.text().empty()) {
    int placeholderColumn = column + 1;
    if (isTyping) {
      canvas.put(line, placeholderColumn, glyphs.cursor, TextStyle::FocusedField, 1);
      canvas.setCursor(line, placeholderColumn);
      placeholderColumn += 1;
    }
    canvas.put(line, placeholderColumn, field.placeholder(), TextStyle::Dim, end - 1 - placeholderColumn);
    return;
  }
  std::string shown = field.text();
  if (isTyping) {
    // Keep the end of a long text in sight, where the typing happens.
    std::vector<Glyph> glyphsOfText = splitGlyphs(shown);
    int width = displayWidth(shown);
    std::size_t first = 0;
    while (width > room - 1 - 1 && first < glyphsOfText.size()) {
      width -= glyphsOfText[first++].width;
    }
    if (first > 0) {
      shown = glyphs.ellipsis.substr(0, glyphs.isAscii ? 1 : std::string::npos);
      for (std::size_t i = first; i < glyphsOfText.size(); ++i) {
        shown += glyphsOfText[i].bytes;
      }
    }
  }
  int written = canvas.put(line, column + 1, shown, isFocused ? TextStyle::FocusedField : TextStyle::Normal, room);
  if (isTyping) {
    canvas.put(line, column + 1 + written, glyphs.cursor, TextStyle::FocusedField, 1);
    canvas.setCursor(line, column + 1 + written);
  }
}

void drawRowLine(Canvas& canvas, int line, const PresentedRow& row, int lineInRow, bool isFocused, TextField* typing,
                 const GlyphSet& glyphs) {
  const CellPresentation& presentation = row.presentation;
  int width = canvas.width();
  TextStyle base = isFocused ? TextStyle::Focused : TextStyle::Normal;
  canvas.fill(line, 0, width - 1, " ", base);
  int column = TextColumn;
  int end = width - 2;
  if (lineInRow == 0) {
    if (isFocused) {
      canvas.put(line, 1, glyphs.focus, base, 1);
    }
    if (!presentation.glyph.empty()) {
      column += canvas.put(line, column, presentation.glyph, base, 2) + 1;
    }
    if (!presentation.accessory.empty()) {
      end -= 1;
      canvas.put(line, end, presentation.accessory, base, 1);
      end -= 1;
    }
    if (!presentation.widget.empty()) {
      end -= displayWidth(presentation.widget);
      canvas.put(line, end, presentation.widget, isFocused ? TextStyle::FocusedField : TextStyle::Bold);
      end -= 1;
    }
  } else if (!presentation.glyph.empty()) {
    column += displayWidth(presentation.glyph) + 1;
  }
  if (lineInRow >= static_cast<int>(presentation.lines.size())) {
    return;
  }
  const PresentedLine& text = presentation.lines[static_cast<std::size_t>(lineInRow)];
  TextStyle style = isFocused ? TextStyle::Focused : text.style;
  int written = canvas.put(line, column, text.text, style, std::max(0, end - column));
  if (lineInRow == 0 && presentation.field != nullptr) {
    int fieldColumn = written > 0 ? column + written + 1 : column;
    drawField(canvas, line, fieldColumn, end, *presentation.field, presentation.field == typing, isFocused, glyphs);
  }
}

int lineCount(const CellPresentation& presentation, double height) {
  int fromHeight = static_cast<int>(std::floor(height / 40));
  return std::max({1, static_cast<int>(presentation.lines.size()), fromHeight});
}

// The table laid out as lines, before it is scrolled and drawn.
struct TableLayout {
  std::vector<PresentedRow> rows;
  std::vector<TableLine> lines;
  // Each section's header wrapped to headerWidth; a line break in one starts a new line.
  std::vector<std::vector<std::string>> headers;
  int headerWidth = 1;
};

// Presents every row and lists the lines the table takes: a blank between grouped sections,
// each header's lines, and each row's lines.
// A text view shows no more lines than the table has room for, so that all of it can be read.
TableLayout layOutTable(TableView& table, int canvasWidth, int height, const GlyphSet& glyphs) {
  TableLayout layout;
  int textWidth = std::max(1, canvasWidth - TextColumn - 3);
  int sections = table.numberOfSections();
  layout.headerWidth = std::max(1, canvasWidth - 3);
  layout.headers.resize(static_cast<std::size_t>(std::max(0, sections)));
  for (int s = 0; s < sections; ++s) {
    std::string header = table.headerForSection(s);
    if (table.style() == TableViewStyle::Grouped && !layout.lines.empty()) {
      layout.lines.push_back({TableLine::Kind::Blank, s});
    }
    if (!header.empty()) {
      std::vector<std::string>& headerLines = layout.headers[static_cast<std::size_t>(s)];
      headerLines = wrapText(header, layout.headerWidth);
      for (int k = 0; k < static_cast<int>(headerLines.size()); ++k) {
        layout.lines.push_back({TableLine::Kind::Header, s, 0, k});
      }
    }
    for (int r = 0; r < table.numberOfRowsInSection(s); ++r) {
      IndexPath place{s, r};
      auto cell = table.cellForRowAtIndexPath(place);
      layout.rows.push_back({place, presentCell(*cell, table.isEditing(), textWidth, glyphs, height)});
      int count = lineCount(layout.rows.back().presentation, table.heightForRowAtIndexPath(place));
      for (int k = 0; k < count; ++k) {
        layout.lines.push_back({TableLine::Kind::Row, s, layout.rows.size() - 1, k});
      }
    }
  }
  return layout;
}

// Scrolls just enough to show the whole focused row, with its header when it is a section's
// first, and keeps the scroll within the lines.
void scrollToFocusedRow(const TableLayout& layout, int height, FocusState& focus) {
  const std::vector<TableLine>& lines = layout.lines;
  int total = static_cast<int>(lines.size());
  int first = -1;
  int last = -1;
  for (int i = 0; i < total; ++i) {
    const TableLine& tableLine = lines[static_cast<std::size_t>(i)];
    if (tableLine.kind == TableLine::Kind::Row && focus.row && layout.rows[tableLine.rowIndex].place == *focus.row) {
      first = first < 0 ? i : first;
      last = i;
    }
  }
  while (first > 0 && lines[static_cast<std::size_t>(first - 1)].kind == TableLine::Kind::Header &&
         focus.row->row == 0) {
    first -= 1;
  }
  if (first >= 0) {
    if (last - first + 1 > height || first < focus.scrollTop) {
      focus.scrollTop = first;
    } else if (last >= focus.scrollTop + height) {
      focus.scrollTop = last - height + 1;
    }
  }
  focus.scrollLimit = std::max(0, total - height);
  focus.scrollTop = std::clamp(focus.scrollTop, 0, focus.scrollLimit);
}

// Draws the lines in view from the scroll position on, and marks the right edge where more
// lines lie above or below.
void drawTableLines(Canvas& canvas, int top, int height, const TableLayout& layout, TableViewStyle style,
                    const FocusState& focus, TextField* typing, const GlyphSet& glyphs) {
  int total = static_cast<int>(layout.lines.size());
  bool isTableFocused = focus.zone == FocusZone::Table;
  for (int i = 0; i < height && focus.scrollTop + i < total; ++i) {
    const TableLine& tableLine = layout.lines[static_cast<std::size_t>(focus.scrollTop + i)];
    int line = top + i;
    if (tableLine.kind == TableLine::Kind::Header) {
      if (style == TableViewStyle::Plain) {
        canvas.fill(line, 0, canvas.width() - 1, " ", TextStyle::Header);
      }
      const std::vector<std::string>& headerLines = layout.headers[static_cast<std::size_t>(tableLine.section)];
      canvas.put(line, 1, headerLines[static_cast<std::size_t>(tableLine.lineInRow)], TextStyle::Header,
                 layout.headerWidth);
    } else if (tableLine.kind == TableLine::Kind::Row) {
      const PresentedRow& row = layout.rows[tableLine.rowIndex];
      bool isFocused = focus.row && row.place == *focus.row;
      drawRowLine(canvas, line, row, tableLine.lineInRow, isFocused && isTableFocused,
                  isFocused && isTableFocused ? typing : nullptr, glyphs);
    }
  }
  int right = canvas.width() - 1;
  if (focus.scrollTop > 0) {
    canvas.put(top, right, glyphs.moreAbove, TextStyle::Bold, 1);
  }
  if (focus.scrollTop + height < total) {
    canvas.put(top + height - 1, right, glyphs.moreBelow, TextStyle::Bold, 1);
  }
}

}  // namespace

void renderTable(Canvas& canvas, int top, int height, TableView& table, FocusState& focus, TextField* typing,
                 const GlyphSet& glyphs) {
  if (height <= 0) {
    return;
  }
  TableLayout layout = layOutTable(table, canvas.width(), height, glyphs);
  scrollToFocusedRow(layout, height, focus);
  drawTableLines(canvas, top, height, layout, table.style(), focus, typing, glyphs);
}

}  // namespace ui
