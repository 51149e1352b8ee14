/*
 * Shows a schedule's time rows in a short table above a time-of-day picker. viewDidLoad selects
 * the first row and loads its time into the picker. Selecting a row that has a time moves the
 * picker to it, and every picker change goes through setTime to the selected row, which stores it
 * at once.
 */
#include "app/screens/ScheduleTimeViewController.h"

#include "app/screens/BaseCell.h"
#include "app/screens/SectionTable.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TableView.h"

ScheduleTimeViewController::ScheduleTimeViewController(SectionList dataSource, std::string title)
    : BaseController(std::move(dataSource), std::move(title)) {}

void ScheduleTimeViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::applicationFrame());
  root->setBackgroundColor(ui::Color::LightGray);
  // The table takes the top 216 points and the picker the 216 points ending at 416.
  tableViewImp = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 216}, ui::TableViewStyle::Grouped);
  tableViewImp->setDelegate(this);
  tableViewImp->setDataSource(this);
  root->addSubview(tableViewImp);
  pickerView = std::make_shared<ui::DatePicker>(ui::Rect{0, 416 - 216, 320, 216});
  pickerView->setDatePickerMode(ui::DatePickerMode::Time);
  // Minutes move in steps of five.
  pickerView->setMinuteInterval(5);
  pickerView->onValueChanged = [this](ui::DatePicker& picker) { setTime(picker); };
  root->addSubview(pickerView);
  setView(root);
}

void ScheduleTimeViewController::viewDidLoad() {
  ui::IndexPath first{0, 0};
  tableViewImp->selectRowAtIndexPath(first, ui::Animated::No, ui::ScrollPosition::None);
  // Calling the handler directly puts the first row's stored time into the picker before anything
  // is tapped.
  didSelectRowAtIndexPath(*tableViewImp, first);
}

void ScheduleTimeViewController::viewWillAppear(ui::Animated animated) {
  if (tableViewImp) {
    // Reloading on each appearance redraws the rows with any values stored while this screen was
    // covered.
    tableViewImp->reloadData();
  }
  BaseController::viewWillAppear(animated);
}

void ScheduleTimeViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) {
  BaseCell* row = SectionTable::rowAt(dataSource, place);
  if (row == nullptr) {
    return;
  }
  // A row with a time only moves the picker, while rows without one go on to the base class's
  // selection.
  if (std::optional<double> time = row->getTime(); time && pickerView) {
    pickerView->setDate(*time, ui::Animated::Yes);
    return;
  }
  BaseController::didSelectRowAtIndexPath(tableView, place);
}

void ScheduleTimeViewController::setTime(ui::DatePicker& picker) {
  if (!tableViewImp) {
    return;
  }
  std::optional<ui::IndexPath> selected = tableViewImp->indexPathForSelectedRow();
  // With no row selected, a picker change is dropped.
  if (!selected) {
    return;
  }
  std::shared_ptr<ui::TableViewCell> cell = tableViewImp->cellForRowAtIndexPath(*selected);
  if (BaseCell* row = SectionTable::rowAt(dataSource, *selected)) {
    row->setTime(picker, cell.get());
  }
}
