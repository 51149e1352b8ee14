#pragma once

#include <algorithm>
#include <string>

#include "platform/ui/View.h"

namespace ui {

enum class ScrollIndicatorStyle { Default, Black, White };

// A block of text. The terminal wraps it to the width of the screen and shows as many lines as
// its frame is high (one line per 20 points), no more than the screen holds. A longer text that
// may scroll is read by moving through it line by line; one that may not is cut.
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

  // The first wrapped line shown. How far it may go is known only once the text is laid out:
  // the drawing sets the limit (-1 before the first) and keeps the line within it.
  int topLine() const { return topLine_; }
  int scrollLimit() const { return scrollLimit_; }
  void setScrollLimit(int limit) {
    scrollLimit_ = std::max(0, limit);
    topLine_ = std::clamp(topLine_, 0, scrollLimit_);
  }
  // Moves by lines within the limit; false when the text cannot move that way (or may not scroll).
  bool scrollByLines(int delta) {
    int target = std::clamp(topLine_ + delta, 0, std::max(0, scrollLimit_));
    if (!isScrollEnabled_ || target == topLine_) {
      return false;
    }
    topLine_ = target;
    return true;
  }

 private:
  std::string text_;
  bool isEditable_ = true;
  bool isScrollEnabled_ = true;
  ScrollIndicatorStyle indicatorStyle_ = ScrollIndicatorStyle::Default;
  Color textColor_ = Color::Black;
  Font font_;
  int topLine_ = 0;
  int scrollLimit_ = -1;
};

}  // namespace ui
