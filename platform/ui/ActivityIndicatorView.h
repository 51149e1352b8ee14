#pragma once

#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

// A spinner. While one on the current screen is animating, the navigation bar shows it.
class ActivityIndicatorView : public View {
 public:
  ActivityIndicatorView() = default;
  explicit ActivityIndicatorView(Rect frame) : View(frame) {}

  ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) { style_ = style; }
  // Shows at once, even when the work that follows keeps the application from returning to its
  // loop until it is done.
  void startAnimating();
  void stopAnimating() { isAnimating_ = false; }
  bool isAnimating() const { return isAnimating_; }

 private:
  ActivityIndicatorViewStyle style_ = ActivityIndicatorViewStyle::White;
  bool isAnimating_ = false;
};

}  // namespace ui
