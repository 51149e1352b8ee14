/*
 * Hosts the edit rows that a schedule supplies for itself. The bar button depends on whether the
 * schedule is committed yet. Both of its actions end by popping back to the screen below when
 * there is a navigation stack.
 */
#include "app/screens/ScheduleViewController.h"

#include "app/model/Schedule.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

ScheduleViewController::ScheduleViewController(std::shared_ptr<Schedule> schedule)
    : BaseController(schedule->ViewDataSource(), schedule->Name()), schedule(std::move(schedule)) {}

void ScheduleViewController::loadView() {
  BaseController::loadView();
  if (schedule->IsNotCommited()) {
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        ui::localizedString("Done"), ui::BarButtonItemStyle::Done, [this] { SaveSchedule(); }));
    return;
  }
  // Deleting asks no question, so the button has no letter key: it is pressed only on purpose.
  auto remove = std::make_shared<ui::BarButtonItem>(ui::localizedString("Delete"), ui::BarButtonItemStyle::Done,
                                                    [this] { DeleteSchedule(); });
  remove->setDestructive(true);
  navigationItem().setRightBarButtonItem(remove);
}

void ScheduleViewController::viewWillAppear(ui::Animated animated) {
  std::string name = schedule->Name();
  // Setting the title on each appearance picks up a name typed in the name editor. An empty name
  // shows "New Schedule" instead.
  setTitle(name.empty() ? ui::localizedString("New Schedule") : name);
  BaseController::viewWillAppear(animated);
}

void ScheduleViewController::SaveSchedule() {
  // An empty name keeps the editor open and stores nothing.
  if (schedule->Name().empty()) {
    std::make_shared<ui::AlertView>(ui::localizedString("Save Alert"),
                                    ui::localizedString("Cannot save schedule with empty name"), nullptr, "OK")
        ->show();
    return;
  }
  // Saving comes before the pop, so the screen below already has the new schedule to list.
  Schedule::SaveNewSchedule(schedule);
  if (navigationController() != nullptr) {
    (void)navigationController()->popViewControllerAnimated(ui::Animated::Yes);
  }
}

void ScheduleViewController::DeleteSchedule() {
  Schedule::DeleteSchedule(schedule);
  if (navigationController() != nullptr) {
    (void)navigationController()->popViewControllerAnimated(ui::Animated::Yes);
  }
}
