/*
 * Implements AlertView's button list and its time on the key window. The constructor puts the
 * cancel title first. show hands the window a shared pointer to the alert. Dismissal takes the
 * alert off the window before telling the delegate and then onClickedButton.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Window.h"

namespace ui {

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate, std::string cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate) {
  // An empty cancel title means no cancel button, so the other buttons start at index 0.
  if (!cancelButtonTitle.empty()) {
    hasCancelButton_ = true;
    buttonTitles_.push_back(std::move(cancelButtonTitle));
  }
  for (std::string& other : otherButtonTitles) {
    buttonTitles_.push_back(std::move(other));
  }
}

std::string AlertView::buttonTitleAtIndex(int buttonIndex) const {
  if (buttonIndex < 0 || buttonIndex >= numberOfButtons()) {
    return {};
  }
  return buttonTitles_[static_cast<std::size_t>(buttonIndex)];
}

void AlertView::show() {
  // weak_from_this gives an empty pointer when no shared_ptr holds the alert, and then nothing is
  // shown.
  auto self = std::dynamic_pointer_cast<AlertView>(weak_from_this().lock());
  Window* window = Window::keyWindow();
  if (self && window != nullptr) {
    window->presentAlert(std::move(self));
  }
}

bool AlertView::isVisible() const {
  Window* window = Window::keyWindow();
  return window != nullptr && window->isPresenting(*this);
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, Animated animated) {
  // Held here: the window lets go of the alert before the delegate hears of it, so that an alert
  // the delegate shows in turn ends up on top.
  auto keepAlive = weak_from_this().lock();
  if (Window* window = Window::keyWindow()) {
    window->dismissAlert(*this);
  }
  if (buttonIndex < 0 || buttonIndex >= numberOfButtons()) {
    return;
  }
  if (delegate_ != nullptr) {
    delegate_->alertViewClickedButtonAtIndex(*this, buttonIndex);
  }
  if (onClickedButton) {
    // Called through a copy, so the handler stays alive even if it replaces onClickedButton while
    // it runs.
    auto handler = onClickedButton;
    handler(*this, buttonIndex);
  }
}

}  // namespace ui
