/*
 * Lets the person tick the weekdays a schedule repeats on. The constructor copies the schedule's
 * applicable days into userSelectedDays. Each row tap flips that cell's checkmark and adds or
 * removes the day through addDay or removeDay, and cellForRowAtIndexPath draws the ticks from the
 * same list. Only RepeatListDone, run by the Done button, hands the list to the schedule and
 * leaves the screen.
 */
#include "app/screens/RepeatListController.h"

#include <algorithm>

#include "app/model/Schedule.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {

constexpr const char* DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

RepeatListController::RepeatListController(Schedule& schedule)
    : ProfileListController(schedule, ui::localizedString("Select Repeat Days")) {
  // The choice starts as the stored days and is kept here, not in the cells: a redrawn row then
  // shows the person's choice, never the stored days over it.
  for (int day = 1; day <= 7; ++day) {
    if (schedule.IsDayApplicable(day)) {
      addDay(day);
    }
  }
}

std::shared_ptr<ui::TableViewCell> RepeatListController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               ui::IndexPath place) {
  // Only the seven weekday rows exist, so any other row gets no cell.
  if (place.row < 0 || place.row >= 7) {
    return nullptr;
  }
  std::shared_ptr<ui::TableViewCell> cell = checkMarkCell(tableView, ui::localizedString(DayNames[place.row]));
  // Rows count from 0 at Sunday and days count from 1, so row 6 (Saturday) is day 7.
  int day = place.row + 1;
  if (std::find(userSelectedDays.begin(), userSelectedDays.end(), day) != userSelectedDays.end()) {
    cell->setAccessoryType(ui::AccessoryType::Checkmark);
    oldIndexPath = place;
  }
  return cell;
}

void RepeatListController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) {
  std::shared_ptr<ui::TableViewCell> tapped = tableView.cellForRowAtIndexPath(place);
  if (!tapped || place.row < 0 || place.row >= 7) {
    return;
  }
  // The tick already on the cell decides whether the day is added or removed, so the cell and the
  // list change together.
  if (tapped->accessoryType() == ui::AccessoryType::Checkmark) {
    tapped->setAccessoryType(ui::AccessoryType::None);
    removeDay(place.row + 1);
  } else {
    tapped->setAccessoryType(ui::AccessoryType::Checkmark);
    addDay(place.row + 1);
  }
}

void RepeatListController::loadView() {
  ProfileListController::loadView();
  navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
      ui::localizedString("Done"), ui::BarButtonItemStyle::Done, [this] { RepeatListDone(); }));
}

void RepeatListController::addDay(int day) {
  // Inserting before the first day at or above the new one keeps the list ascending. With {1, 3,
  // 7}, addDay(5) stops at 7 and gives {1, 3, 5, 7}, while addDay(3) stops at 3 and returns, so no
  // day appears twice.
  auto later = std::find_if(userSelectedDays.begin(), userSelectedDays.end(), [day](int d) { return d >= day; });
  if (later != userSelectedDays.end() && *later == day) {
    return;
  }
  userSelectedDays.insert(later, day);
}

void RepeatListController::removeDay(int day) {
  auto found = std::find(userSelectedDays.begin(), userSelectedDays.end(), day);
  if (found != userSelectedDays.end()) {
    userSelectedDays.erase(found);
  }
}

void RepeatListController::RepeatListDone() {
  // The days go out in the list's ascending order, and an empty choice stores an empty array.
  platform::PlistValue days = platform::PlistValue::array();
  for (int day : userSelectedDays) {
    days.append(day);
  }
  schedule->SetRepeatArray(std::move(days));
  if (navigationController() != nullptr) {
    (void)navigationController()->popViewControllerAnimated(ui::Animated::Yes);
  }
}
