#pragma once

#include <memory>
#include <string>

#include "app/screens/BaseController.h"

namespace ui {
class DatePicker;
}

// The start or end time of a schedule: the time row over a time-of-day picker. Each turn of the
// picker stores the time at once through the row.
class ScheduleTimeViewController : public BaseController {
 public:
  ScheduleTimeViewController() = default;
  // initWithDataSource.
  ScheduleTimeViewController(SectionList dataSource, std::string title);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(ui::Animated animated) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  void setTime(ui::DatePicker& picker);

  std::shared_ptr<ui::DatePicker> pickerView;
  std::shared_ptr<ui::TableView> tableViewImp;
};
