/*
 * Keeps one process-wide key-window pointer and, for each window, a root view controller and a
 * stack of alerts. makeKeyAndVisible sets that pointer and, on its first call only, loads the root
 * controller's view and calls viewWillAppear. setRootViewController repeats that appear step for a
 * new controller only once the window is visible, after telling the old one viewWillDisappear.
 * Replaced controllers and dismissed alerts are handed to autorelease rather than dropped on the
 * spot.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/ui/AlertView.h"
#include "platform/ui/ReleasePool.h"
#include "platform/ui/ViewController.h"

namespace ui {
namespace {

// A function-local static, so the pointer starts null and is shared by every window.
Window*& currentKeyWindow() {
  static Window* window = nullptr;
  return window;
}

}  // namespace

Window::~Window() {
  if (currentKeyWindow() == this) {
    currentKeyWindow() = nullptr;
  }
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (rootViewController_ && isVisible_) {
    rootViewController_->viewWillDisappear(Animated::No);
  }
  // The outgoing controller goes to autorelease rather than being destroyed on this line.
  autorelease(std::move(rootViewController_));
  rootViewController_ = std::move(controller);
  if (rootViewController_ && isVisible_) {
    (void)rootViewController_->view();
    rootViewController_->viewWillAppear(Animated::No);
  }
}

void Window::makeKeyAndVisible() {
  currentKeyWindow() = this;
  // A repeat call only moves the key pointer; the root controller is told it will appear once.
  if (isVisible_) {
    return;
  }
  isVisible_ = true;
  if (rootViewController_) {
    (void)rootViewController_->view();
    rootViewController_->viewWillAppear(Animated::No);
  }
}

Window* Window::keyWindow() { return currentKeyWindow(); }

AlertView* Window::visibleAlert() const { return alerts_.empty() ? nullptr : alerts_.back().get(); }

void Window::presentAlert(std::shared_ptr<AlertView> alert) {
  // Alerts are matched by address, so a null alert or one already on the stack is ignored.
  if (alert && !isPresenting(*alert)) {
    alerts_.push_back(std::move(alert));
  }
}

void Window::dismissAlert(const AlertView& alert) {
  auto found = std::find_if(alerts_.begin(), alerts_.end(),
                            [&alert](const std::shared_ptr<AlertView>& shown) { return shown.get() == &alert; });
  if (found != alerts_.end()) {
    // Handed to autorelease before the emptied slot is erased.
    autorelease(std::move(*found));
    alerts_.erase(found);
  }
}

bool Window::isPresenting(const AlertView& alert) const {
  return std::any_of(alerts_.begin(), alerts_.end(),
                     [&alert](const std::shared_ptr<AlertView>& shown) { return shown.get() == &alert; });
}

}  // namespace ui
