#pragma once

#include <string>
#include <vector>

namespace ui {

class AlertView;
class BarButtonItem;
class DatePicker;
class NavigationController;
class TableView;
class ViewController;
class Window;

// A button of the navigation bar as the front ends show it.
struct BarButton {
  enum class Kind { Back, Left, Right };
  Kind kind = Kind::Back;
  std::string title;
  BarButtonItem* item = nullptr;  // nullptr for the back button
  char shortcut = 0;              // the key that presses it; 0 when it has none
};

// What the key window shows now: the top screen of its navigation stack, the parts of that
// screen the person can reach, and the alert over it.
struct ScreenParts {
  NavigationController* navigation = nullptr;
  ViewController* top = nullptr;
  TableView* table = nullptr;
  DatePicker* picker = nullptr;
  AlertView* alert = nullptr;
  std::string title;
  std::vector<BarButton> barButtons;  // left to right
  bool isBusy = false;                // an activity indicator is animating
  bool canGoBack = false;

  static ScreenParts inspect(Window& window);
};

}  // namespace ui
