/*
 * Keeps a stack of shared screens and links each one back to this controller through its
 * navigationController_ pointer; a set pointer is what marks a screen as already on a stack. Push
 * and pop send viewWillDisappear to the old top and viewWillAppear to the new top, but only while
 * isVisible_ is set. The controller's own appear and disappear callbacks switch isVisible_ on and
 * off. Each popped screen goes to the autorelease pool, so a screen that pops itself from its own
 * callback outlives that call.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/ReleasePool.h"

namespace ui {

NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController) {
  // A root that is null, or already on another stack, is refused, which leaves the stack empty;
  // topViewController then gives nullptr.
  if (rootViewController && rootViewController->navigationController_ == nullptr) {
    rootViewController->navigationController_ = this;
    stack_.push_back(std::move(rootViewController));
  }
}

NavigationController::~NavigationController() {
  // Clears each screen's back pointer, so a screen still held elsewhere (or in the pool) does not
  // point at a destroyed controller.
  for (const auto& controller : stack_) {
    controller->navigationController_ = nullptr;
  }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, Animated animated) {
  // A screen on any stack, this one included, has the pointer set, so pushing the same screen
  // twice does nothing.
  if (!controller || controller->navigationController_ != nullptr || controller.get() == this) {
    return;
  }
  ViewController* previous = topViewController();
  if (isVisible_ && previous != nullptr) {
    previous->viewWillDisappear(animated);
  }
  controller->navigationController_ = this;
  stack_.push_back(controller);
  // view() is called before viewWillAppear so the screen's view is loaded when it is told it will
  // appear.
  if (isVisible_) {
    (void)controller->view();
    controller->viewWillAppear(animated);
  }
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(Animated animated) {
  // With only the root left (size 1) nothing is popped.
  if (stack_.size() < 2) {
    return nullptr;
  }
  std::shared_ptr<ViewController> popped = stack_.back();
  if (isVisible_) {
    popped->viewWillDisappear(animated);
  }
  // The screen may have been pushed over or popped already from inside its own callback.
  if (stack_.empty() || stack_.back() != popped) {
    return nullptr;
  }
  stack_.pop_back();
  popped->navigationController_ = nullptr;
  // The pool holds a reference until it is drained, so a pop called from the popped screen's own
  // button does not destroy the screen mid-call.
  autorelease(popped);
  if (isVisible_ && !stack_.empty()) {
    (void)stack_.back()->view();
    stack_.back()->viewWillAppear(animated);
  }
  return popped;
}

void NavigationController::popToRootViewControllerAnimated(Animated animated) {
  while (stack_.size() > 1) {
    // Stops when a pop gives nullptr, such as when a disappear callback changed the stack;
    // otherwise the loop could repeat without end.
    if (!popViewControllerAnimated(animated)) {
      break;
    }
  }
}

ViewController* NavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back().get();
}

std::string NavigationController::backButtonTitle() const {
  if (stack_.size() < 2 || stack_.back()->navigationItem().hidesBackButton()) {
    return {};
  }
  const ViewController& below = *stack_[stack_.size() - 2];
  // The navigation item's title wins over the screen's title: an item title "" with title "Root"
  // gives "Root".
  const std::string& title = below.navigationItem().title().empty() ? below.title() : below.navigationItem().title();
  return title.empty() ? "Back" : title;
}

void NavigationController::viewWillAppear(Animated animated) {
  // Set before the top is told, so a push made inside that callback also sends appear calls.
  isVisible_ = true;
  if (ViewController* top = topViewController()) {
    (void)top->view();
    top->viewWillAppear(animated);
  }
}

void NavigationController::viewWillDisappear(Animated animated) {
  if (ViewController* top = topViewController()) {
    top->viewWillDisappear(animated);
  }
  // Cleared only after the top has been told.
  isVisible_ = false;
}

}  // namespace ui
