/*
 * Runs the manual-mode end screen: a grouped table above a date-and-time picker in five-minute
 * steps, both built in loadView and found later through the table's tag. The constructor records
 * the mode and end seconds as they stood, from the daemon's state or from the settings depending
 * on the constructor. Selecting a row moves the picker to that row's time, and each picker change
 * is handed to the selected row, which stores it at once. On leaving, the stored mode and end are
 * compared with the recorded ones, and a switch-on or switch-off notice is posted only when either
 * differs.
 */
#include "app/screens/ManualTimeSetterController.h"

#include "app/model/Model.h"
#include "app/screens/BaseCell.h"
#include "app/screens/ScreenDefinitions.h"
#include "app/screens/SectionTable.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TableView.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"

namespace {

// A missing or non-date value gives 0, the same value on both sides of the comparison made on
// leaving.
double secondsSince1970(const std::optional<platform::PlistValue>& stored) {
  std::optional<platform::PlistDate> date = stored ? stored->asDate() : std::nullopt;
  return date ? date->unixSeconds() : 0;
}

}  // namespace

// Records the daemon's view of manual mode and its end as the baseline for the comparison in
// viewWillDisappear.
ManualTimeSetterController::ManualTimeSetterController()
    : BaseController(GetManualTimeSetterDataSource(), ui::localizedString("Manual Settings")) {
  Model& model = Model::GetModel();
  origEnabled = model.GetBoolValueFromDaemon(IsManualKey);
  originalSeconds = secondsSince1970(model.GetValueFromDaemon(DateUntilManualModeIsApplicableKey));
}

// Records the baseline from the settings; the screen always takes the localized "Manual Settings"
// title, whatever title is passed.
ManualTimeSetterController::ManualTimeSetterController(SectionList dataSource, const std::string&)
    : BaseController(std::move(dataSource), ui::localizedString("Manual Settings")) {
  Model& model = Model::GetModel();
  origEnabled = model.GetBoolValue(IsManualKey);
  originalSeconds = secondsSince1970(model.GetValue(DateUntilManualModeIsApplicableKey));
}

void ManualTimeSetterController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::applicationFrame());
  root->setBackgroundColor(ui::Color::LightGray);
  // The tag is how viewDidLoad and setTime find this table again later.
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 432}, ui::TableViewStyle::Grouped);
  table->setDelegate(this);
  table->setDataSource(this);
  table->setTag(tableViewTag);
  root->addSubview(table);
  // The picker's top is at 416 - 216 = 200 with height 216, so it covers the lower part of the
  // 432-point-high table.
  pickerView = std::make_shared<ui::DatePicker>(ui::Rect{0, 416 - 216, 320, 216});
  pickerView->setDatePickerMode(ui::DatePickerMode::DateAndTime);
  pickerView->setMinuteInterval(5);
  // The handler captures this controller; the picker lives in this controller's own view.
  pickerView->onValueChanged = [this](ui::DatePicker& picker) { setTime(picker); };
  root->addSubview(pickerView);
  setView(root);
}

void ManualTimeSetterController::viewDidLoad() {
  // The lookup finds nothing if loadView did not install the table, and the method then does
  // nothing.
  auto* table = view()->viewWithTag<ui::TableView>(tableViewTag);
  if (table == nullptr) {
    return;
  }
  ui::IndexPath first{0, 0};
  // Selects the first row and runs the selection handling directly, so the picker opens at that
  // row's time and setTime has a selected row to write to.
  table->selectRowAtIndexPath(first, ui::Animated::No, ui::ScrollPosition::None);
  didSelectRowAtIndexPath(*table, first);
}

void ManualTimeSetterController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath place) {
  BaseCell* row = SectionTable::rowAt(dataSource, place);
  if (row == nullptr || !pickerView) {
    return;
  }
  // A row without a time leaves the picker where it is.
  if (std::optional<double> time = row->getTime()) {
    pickerView->setDate(*time, ui::Animated::No);
  }
}

void ManualTimeSetterController::setTime(ui::DatePicker& picker) {
  auto* table = view()->viewWithTag<ui::TableView>(tableViewTag);
  if (table == nullptr) {
    return;
  }
  // Without a selected row a picker change is not stored anywhere.
  std::optional<ui::IndexPath> selected = table->indexPathForSelectedRow();
  if (!selected) {
    return;
  }
  // The visible cell is passed so the row can redraw its text; it may be null, which
  // ManualTimeCell treats as nothing to do.
  std::shared_ptr<ui::TableViewCell> cell = table->cellForRowAtIndexPath(*selected);
  if (BaseCell* row = SectionTable::rowAt(dataSource, *selected)) {
    row->setTime(picker, cell.get());
  }
}

void ManualTimeSetterController::viewWillDisappear(ui::Animated animated) {
  BaseController::viewWillDisappear(animated);
  Model& model = Model::GetModel();
  bool isManual = model.GetBoolValue(IsManualKey);
  double seconds = secondsSince1970(model.GetValue(DateUntilManualModeIsApplicableKey));
  // Picker turns are stored already; the daemon is told only when something differs.
  if (isManual == origEnabled && seconds == originalSeconds) {
    return;
  }
  // The notice follows the current mode, so an end changed while manual mode is off posts the
  // switch-off notice.
  BaseDictionary::PostInterProcessNotification(isManual ? ManualSwitchedOnNotification : ManualSwitchedOffNotification);
}
