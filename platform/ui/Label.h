#pragma once

#include <string>

#include "platform/ui/View.h"

namespace ui {

// A line of text inside a view, such as the summary lines of a cell. Cells show their labels
// ordered by frame: top to bottom, then left to right.
class Label : public View {
 public:
  Label() = default;
  explicit Label(Rect frame) : View(frame) {}

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = font; }
  Color textColor() const { return textColor_; }
  void setTextColor(Color color) { textColor_ = color; }
  Color highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(Color color) { highlightedTextColor_ = color; }

 private:
  std::string text_;
  Font font_;
  Color textColor_ = Color::Black;
  Color highlightedTextColor_ = Color::White;
};

}  // namespace ui
