#pragma once

#include <string>

#include "platform/ui/View.h"

namespace ui {

enum class ScrollIndicatorStyle { Default, Black, White };

// A block of text. The terminal wraps it to the width of the screen and shows as many lines as
// its frame is high (one line per 20 points).
class TextView : public View {
 public:
  TextView() = default;
  explicit TextView(Rect frame) : View(frame) {}

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  bool isEditable() const { return isEditable_; }
  void setEditable(bool editable) { isEditable_ = editable; }
  bool isScrollEnabled() const { return isScrollEnabled_; }
  void setScrollEnabled(bool enabled) { isScrollEnabled_ = enabled; }
  ScrollIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
  void setIndicatorStyle(ScrollIndicatorStyle style) { indicatorStyle_ = style; }
  Color textColor() const { return textColor_; }
  void setTextColor(Color color) { textColor_ = color; }
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = font; }

 private:
  std::string text_;
  bool isEditable_ = true;
  bool isScrollEnabled_ = true;
  ScrollIndicatorStyle indicatorStyle_ = ScrollIndicatorStyle::Default;
  Color textColor_ = Color::Black;
  Font font_;
};

}  // namespace ui
