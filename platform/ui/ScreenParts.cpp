/*
 * Reads a Window into a ScreenParts, which says what is on screen now and which key presses which
 * bar button. The top screen is the navigation stack's top, or the root itself when the root is
 * not a navigation controller. From its view come the first visible table and date picker, and
 * whether any indicator is busy. The bar lists a left item, or else a back button, followed by a
 * right item. Each item button gets a shortcut letter that does not clash with the others.
 */
#include "platform/ui/ScreenParts.h"

#include <cctype>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// Hidden views are skipped together with all their subviews.
bool hasAnimatingIndicator(View& view) {
  if (view.isHidden()) {
    return false;
  }
  if (auto* indicator = dynamic_cast<ActivityIndicatorView*>(&view); indicator != nullptr && indicator->isAnimating()) {
    return true;
  }
  for (const auto& subview : view.subviews()) {
    if (hasAnimatingIndicator(*subview)) {
      return true;
    }
  }
  return false;
}

// The first letter of the title that is free and not one of the keys that move or quit; none
// for a button that destroys something.
char chooseShortcut(const BarButtonItem& item, const std::string& taken) {
  if (item.isDestructive()) {
    return 0;
  }
  for (char c : item.title()) {
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Letters from "hjklq" and letters already taken are skipped. "Delete" gives 'd', "Help" gives
    // 'e', and a title with no usable letter gives 0.
    if (lower >= 'a' && lower <= 'z' && std::string("hjklq").find(lower) == std::string::npos &&
        taken.find(lower) == std::string::npos) {
      return lower;
    }
  }
  return 0;
}

}  // namespace

ScreenParts ScreenParts::inspect(Window& window) {
  ScreenParts parts;
  parts.alert = window.visibleAlert();
  ViewController* root = window.rootViewController();
  parts.navigation = dynamic_cast<NavigationController*>(root);
  parts.top = parts.navigation != nullptr ? parts.navigation->topViewController() : root;
  if (parts.top == nullptr) {
    return parts;
  }
  const NavigationItem& item = parts.top->navigationItem();
  parts.title = item.title().empty() ? parts.top->title() : item.title();
  if (View* view = parts.top->view()) {
    parts.table = view->firstVisible<TableView>();
    parts.picker = view->firstVisible<DatePicker>();
    parts.isBusy = hasAnimatingIndicator(*view);
  }
  // Collects the left button's letter, so the right button cannot reuse it; the back button has no
  // letter.
  std::string taken;
  if (item.leftBarButtonItem()) {
    char key = chooseShortcut(*item.leftBarButtonItem(), taken);
    if (key != 0) {
      taken += key;
    }
    parts.barButtons.push_back(
        {BarButton::Kind::Left, item.leftBarButtonItem()->title(), item.leftBarButtonItem().get(), key});
  } else if (parts.navigation != nullptr && !parts.navigation->backButtonTitle().empty()) {
    parts.barButtons.push_back({BarButton::Kind::Back, parts.navigation->backButtonTitle(), nullptr, 0});
    parts.canGoBack = true;
  }
  if (item.rightBarButtonItem()) {
    char key = chooseShortcut(*item.rightBarButtonItem(), taken);
    // The right button is last, so its letter is not added to taken.
    parts.barButtons.push_back(
        {BarButton::Kind::Right, item.rightBarButtonItem()->title(), item.rightBarButtonItem().get(), key});
  }
  return parts;
}

}  // namespace ui
