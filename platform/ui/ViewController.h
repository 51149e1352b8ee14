#pragma once

#include <memory>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

namespace ui {

class NavigationController;

// One screen. Its view is made on first use (loadView, then viewDidLoad); the navigation
// controller tells it when it is about to appear and disappear. Screens are made with
// std::make_shared, since the navigation stack shares them.
class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  ViewController() = default;
  virtual ~ViewController() = default;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  NavigationItem& navigationItem() { return navigationItem_; }
  const NavigationItem& navigationItem() const { return navigationItem_; }
  // The stack this screen is on; nullptr when it is on none.
  NavigationController* navigationController() const { return navigationController_; }

  // The screen's view, loaded on first use.
  View* view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view) { view_ = std::move(view); }

  // Makes the view; the default is an empty view with the application frame. An override sets
  // the view with setView.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(Animated animated) {}
  virtual void viewWillDisappear(Animated animated) {}

 private:
  friend class NavigationController;

  std::string title_;
  NavigationItem navigationItem_;
  NavigationController* navigationController_ = nullptr;
  std::shared_ptr<View> view_;
  bool isLoadingView_ = false;
};

}  // namespace ui
