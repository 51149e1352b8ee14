#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class AlertView;

// Told which button of an alert the person pressed.
class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void alertViewClickedButtonAtIndex(AlertView& alertView, int buttonIndex) = 0;
};

// A message with buttons over the current screen. Button indexes count the cancel button first
// (index 0 when there is one), then the other buttons in the order given. The alert stays on the
// key window until a button is pressed, so whoever shows it need not keep it.
class AlertView : public View {
 public:
  AlertView(std::string title, std::string message, AlertViewDelegate* delegate, std::string cancelButtonTitle,
            std::vector<std::string> otherButtonTitles = {});

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  // Not owned: the delegate outlives the alert's time on screen.
  AlertViewDelegate* delegate() const { return delegate_; }
  void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }

  int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
  // The title of a button; "" for an index out of range.
  std::string buttonTitleAtIndex(int buttonIndex) const;
  // -1 when the alert has no cancel button.
  int cancelButtonIndex() const { return hasCancelButton_ ? 0 : -1; }

  // Shows the alert on top of the key window. The alert must be held by a std::shared_ptr; with no
  // key window, or not shared, nothing is shown.
  void show();
  bool isVisible() const;
  // Takes the alert away, then tells the delegate and onClickedButton. An index out of range
  // only takes it away.
  void dismissWithClickedButtonIndex(int buttonIndex, Animated animated = Animated::No);

  // Told after the delegate, for callers that prefer a function.
  std::function<void(AlertView&, int)> onClickedButton;

 private:
  std::string title_;
  std::string message_;
  AlertViewDelegate* delegate_ = nullptr;
  bool hasCancelButton_ = false;
  std::vector<std::string> buttonTitles_;
};

}  // namespace ui
