#pragma once

#include <memory>
#include <string>

#include "app/screens/BaseController.h"

namespace ui {
class DatePicker;
}

// The end of manual mode: the "Ends" row over a date-and-time picker. Each turn of the picker
// stores the new end at once; leaving the screen tells the daemon, but only when manual mode or
// its end changed since the screen was opened.
class ManualTimeSetterController : public BaseController {
 public:
  static constexpr int tableViewTag = 999;

  // From the daemon's state.
  ManualTimeSetterController();
  // initWithDataSource: from the settings. The title given is not used.
  ManualTimeSetterController(SectionList dataSource, const std::string& title);

  void loadView() override;
  void viewDidLoad() override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  void setTime(ui::DatePicker& picker);
  void viewWillDisappear(ui::Animated animated) override;

  // Seconds since 1970; 0 when no end was stored.
  double originalSeconds = 0;
  bool origEnabled = false;
  std::shared_ptr<ui::DatePicker> pickerView;
};
