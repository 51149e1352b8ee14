/*
 * Marks the spinner as animating and, when there is a shared application, has it draw at once.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/ui/Application.h"

namespace ui {

void ActivityIndicatorView::startAnimating() {
  isAnimating_ = true;
  if (Application* application = Application::sharedApplication()) {
    application->displayNow();
  }
}

}  // namespace ui
