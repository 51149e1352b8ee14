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
  std::stable_sort(labels.begin(), labels.end(), [](const Label* a, const Label* b) {
    return a->frame().y != b->frame().y ? a->frame().y < b->frame().y : a->frame().x < b->frame().x;
  });
  double rowY = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Label& label = *labels[i];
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

void addTextViewLines(const TextView& textView, int textWidth, const GlyphSet& glyphs,
                      std::vector<PresentedLine>& lines) {
  int room = std::max(1, static_cast<int>(textView.frame().height / PointsPerTextLine));
  std::vector<std::string> wrapped = wrapText(textView.text(), textWidth);
  if (static_cast<int>(wrapped.size()) > room) {
    wrapped.resize(static_cast<std::size_t>(room));
    // The last line shown says that the text goes on.
    wrapped.back() = fitText(wrapped.back() + " " + glyphs.ellipsis + glyphs.ellipsis, textWidth, glyphs.ellipsis);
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

CellPresentation presentCell(TableViewCell& cell, bool isTableEditing, int textWidth, const GlyphSet& glyphs) {
  CellPresentation presentation;
  if (cell.image()) {
    presentation.glyph = cell.image()->glyph(glyphs.isAscii);
  }
  if (!cell.text().empty()) {
    presentation.lines.push_back(
        {cell.text(), cell.font().isBold() && cell.font().pointSize <= 14 ? TextStyle::Bold : TextStyle::Normal});
  }
  std::vector<Label*> labels;
  std::vector<TextView*> textViews;
  collectViews(cell, labels, textViews);
  if (presentation.lines.empty()) {
    addLabelLines(labels, presentation.lines);
  }
  for (const TextView* textView : textViews) {
    addTextViewLines(*textView, textWidth, glyphs, presentation.lines);
  }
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
