/*
 * Turns a table cell and its subviews into terminal lines. presentCell takes the cell's own text,
 * else its visible labels grouped into rows by height; every visible text view is then wrapped
 * into a window of lines sized by its frame, and setting the text view's scroll limit is a side
 * effect of that. The first visible switch, text field and accessory glyph come out separately,
 * for placing beside the lines.
 */
#include "platform/ui/CellPresenter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextWidth.h"

namespace ui {
namespace {

constexpr double PointsPerTextLine = 20;

// Depth first; a hidden view is skipped with its whole subtree, since the check comes before the
// recursion.
void collectViews(View& view, std::vector<Label*>& labels, std::vector<TextView*>& textViews) {
  for (const auto& subview : view.subviews()) {
    if (subview->isHidden()) {
      continue;
    }
    if (auto* label = dynamic_cast<Label*>(subview.get())) {
      labels.push_back(label);
    } else if (auto* textView = dynamic_cast<TextView*>(subview.get())) {
      textViews.push_back(textView);
    }
    collectViews(*subview, labels, textViews);
  }
}

void addLabelLines(std::vector<Label*> labels, std::vector<PresentedLine>& lines) {
  // The stable sort keeps tree order for labels at the same point.
  std::stable_sort(labels.begin(), labels.end(), [](const Label* a, const Label* b) {
    return a->frame().y != b->frame().y ? a->frame().y < b->frame().y : a->frame().x < b->frame().x;
  });
  double rowY = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Label& label = *labels[i];
    // A row starts where y moves by a point or more from the row's first label: y 10, 10.5 and 12
    // give two rows. The row's style comes from its first label, and an empty label can still open
    // an empty row.
    if (i == 0 || std::fabs(label.frame().y - rowY) >= 1) {
      rowY = label.frame().y;
      lines.push_back({"", label.font().isBold() ? TextStyle::Bold : TextStyle::Normal});
    }
    if (label.text().empty()) {
      continue;
    }
    if (!lines.back().text.empty()) {
      lines.back().text += "  ";
    }
    lines.back().text += label.text();
  }
}

// The line padded to width - 1 columns, then the mark in the last column.
std::string withMarkAtEnd(const std::string& line, int width, const std::string& mark) {
  std::string marked = line;
  // Clamped at zero, so a line already width - 1 wide gets no padding and the mark goes after it.
  marked.append(static_cast<std::size_t>(std::max(0, width - 1 - displayWidth(line))), ' ');
  return marked + mark;
}

void addTextViewLines(TextView& textView, int textWidth, int maxLines, const GlyphSet& glyphs,
                      std::vector<PresentedLine>& lines) {
  // One line per 20 points, between 1 and maxLines: a frame 70 high gives 3 lines, one 10 high
  // still gives 1.
  int room = std::clamp(static_cast<int>(textView.frame().height / PointsPerTextLine), 1, std::max(1, maxLines));
  std::vector<std::string> wrapped = wrapText(textView.text(), textWidth);
  int total = static_cast<int>(wrapped.size());
  if (total > room && textView.isScrollEnabled()) {
    // Wrapped again two columns narrower: the last column marks where more lies.
    wrapped = wrapText(textView.text(), std::max(1, textWidth - 2));
    total = static_cast<int>(wrapped.size());
    textView.setScrollLimit(total - room);
    int top = textView.topLine();
    std::vector<std::string> shown(wrapped.begin() + top, wrapped.begin() + std::min(total, top + room));
    if (top > 0) {
      shown.front() = withMarkAtEnd(shown.front(), textWidth, glyphs.moreAbove);
    }
    if (top + room < total) {
      shown.back() = withMarkAtEnd(shown.back(), textWidth, glyphs.moreBelow);
    }
    wrapped = std::move(shown);
  } else {
    // No scrolling when all fits or the view may not scroll.
    textView.setScrollLimit(0);
    if (total > room) {
      wrapped.resize(static_cast<std::size_t>(room));
      // The last line shown says that the text goes on.
      wrapped.back() = fitText(wrapped.back() + " " + glyphs.ellipsis + glyphs.ellipsis, textWidth, glyphs.ellipsis);
    }
  }
  for (std::string& line : wrapped) {
    lines.push_back({std::move(line), TextStyle::Normal});
  }
}

std::string accessoryGlyph(const TableViewCell& cell, bool isTableEditing, const GlyphSet& glyphs) {
  if (isTableEditing && cell.hidesAccessoryWhenEditing()) {
    return {};
  }
  switch (cell.accessoryType()) {
    case AccessoryType::None:
      return {};
    case AccessoryType::DisclosureIndicator:
      return glyphs.disclosure;
    case AccessoryType::DetailDisclosureButton:
      return glyphs.detail;
    case AccessoryType::Checkmark:
      return glyphs.checkmark;
  }
  return {};
}

}  // namespace

CellPresentation presentCell(TableViewCell& cell, bool isTableEditing, int textWidth, const GlyphSet& glyphs,
                             int maxTextViewLines) {
  CellPresentation presentation;
  if (cell.image()) {
    presentation.glyph = cell.image()->glyph(glyphs.isAscii);
  }
  if (!cell.text().empty()) {
    // Bold only for a bold font of 14 points or less; larger bold text shows plain.
    presentation.lines.push_back(
        {cell.text(), cell.font().isBold() && cell.font().pointSize <= 14 ? TextStyle::Bold : TextStyle::Normal});
  }
  std::vector<Label*> labels;
  std::vector<TextView*> textViews;
  collectViews(cell, labels, textViews);
  // Labels count only when the cell has no text of its own; text views are added either way.
  if (presentation.lines.empty()) {
    addLabelLines(labels, presentation.lines);
  }
  for (TextView* textView : textViews) {
    addTextViewLines(*textView, textWidth, maxTextViewLines, glyphs, presentation.lines);
  }
  // An empty line keeps the promise of at least one line.
  if (presentation.lines.empty()) {
    presentation.lines.push_back({});
  }
  if (const Switch* toggle = cell.firstVisible<Switch>()) {
    presentation.widget = toggle->isOn() ? "[ ON]" : "[OFF]";
  }
  presentation.field = cell.firstVisible<TextField>();
  presentation.accessory = accessoryGlyph(cell, isTableEditing, glyphs);
  return presentation;
}

}  // namespace ui
