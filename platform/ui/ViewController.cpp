#include "platform/ui/ViewController.h"

namespace ui {

View* ViewController::view() {
  // A view asked for while it is being made (loadView asking for view()) gets none rather than
  // loading again without end.
  if (!view_ && !isLoadingView_) {
    isLoadingView_ = true;
    loadView();
    if (!view_) {
      view_ = std::make_shared<View>(Screen::applicationFrame());
    }
    isLoadingView_ = false;
    viewDidLoad();
  }
  return view_.get();
}

void ViewController::loadView() { setView(std::make_shared<View>(Screen::applicationFrame())); }

}  // namespace ui
