#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

// A stack of screens; the top one is shown, with a back button to the one below it.
//
// While the stack is on screen, a push tells the old top it will disappear and the new top it
// will appear; a pop tells the popped screen it will disappear and the revealed one it will
// appear (so a screen reloads what deeper screens changed).
class NavigationController : public ViewController {
 public:
  explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
  ~NavigationController() override;

  // Pushing nothing, or a screen already on a stack, is ignored.
  void pushViewController(std::shared_ptr<ViewController> controller, Animated animated);
  // Gives the popped screen, or nullptr when only the root is left (the root is never popped).
  // A popped screen lives on until the current event is over (see ReleasePool.h).
  std::shared_ptr<ViewController> popViewControllerAnimated(Animated animated);
  void popToRootViewControllerAnimated(Animated animated);

  ViewController* topViewController() const;
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  // The back button's title: the title of the screen below the top, "Back" when it has none;
  // empty when the top is the root or hides its back button.
  std::string backButtonTitle() const;

  void viewWillAppear(Animated animated) override;
  void viewWillDisappear(Animated animated) override;

 private:
  std::vector<std::shared_ptr<ViewController>> stack_;
  bool isVisible_ = false;
};

}  // namespace ui
