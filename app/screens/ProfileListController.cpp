/*
 * Picks a schedule's profile from the live profile array, one row per profile in section 0.
 * Drawing ticks the row whose profile the schedule holds and records that row in oldIndexPath.
 * Tapping an unticked row moves the tick there and stores the choice at once with
 * Schedule::SetProfile. The manual-mode picker is the same screen bound to the manual schedule,
 * and "Add" reuses the creation step of the Profiles screen.
 */
#include "app/screens/ProfileListController.h"

#include "app/model/ManualSchedule.h"
#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "app/screens/ProfileAddController.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/TableView.h"

namespace {

// The live list: profiles created through "Add" are listed on return.
const std::vector<std::shared_ptr<Profile>>& profiles() { return Profile::GetProfileArray(); }

}  // namespace

ProfileListController::ProfileListController(Schedule& schedule)
    : ProfileListController(schedule, ui::localizedString("Select Profile")) {}

ProfileListController::ProfileListController(Schedule& schedule, std::string title)
    : ui::TableViewController(ui::TableViewStyle::Plain), schedule(&schedule) {
  setTitle(std::move(title));
}

std::shared_ptr<ProfileListController> ProfileListController::initForManualScedule() {
  // The manual schedule lives as long as the app.
  return std::make_shared<ProfileListController>(*ManualSchedule::Schedule());
}

std::size_t ProfileListController::dataSourceCount() const { return profiles().size(); }

int ProfileListController::numberOfRowsInSection(ui::TableView&, int section) {
  // Only section 0 has rows; any other section reports none.
  return section == 0 ? static_cast<int>(dataSourceCount()) : 0;
}

std::shared_ptr<ui::TableViewCell> ProfileListController::checkMarkCell(ui::TableView& tableView,
                                                                        const std::string& text) {
  std::shared_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCell(CheckMarkCellIdentifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(CheckMarkCellIdentifier);
  }
  cell->setText(text);
  // The tick is cleared because a reused cell may still carry it from another row.
  cell->setAccessoryType(ui::AccessoryType::None);
  return cell;
}

std::shared_ptr<ui::TableViewCell> ProfileListController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                ui::IndexPath place) {
  // A row index outside the profile array gets a null cell instead of an out-of-range read.
  if (place.row < 0 || static_cast<std::size_t>(place.row) >= profiles().size()) {
    return nullptr;
  }
  const std::shared_ptr<Profile>& profile = profiles()[static_cast<std::size_t>(place.row)];
  std::shared_ptr<ui::TableViewCell> cell = checkMarkCell(tableView, profile->Name());
  // This compares shared pointers, so only the very Profile object the schedule holds is ticked,
  // not another profile with the same name.
  if (schedule->Profile() == profile) {
    cell->setAccessoryType(ui::AccessoryType::Checkmark);
    // Remembers the ticked row so that a later tap can clear its tick.
    oldIndexPath = place;
  }
  return cell;
}

void ProfileListController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) {
  std::shared_ptr<ui::TableViewCell> tapped = tableView.cellForRowAtIndexPath(place);
  // A tap does nothing when the table gives no cell for the row or the row lies past the array.
  if (!tapped || static_cast<std::size_t>(place.row) >= profiles().size()) {
    return;
  }
  // Ticking the ticked row again changes nothing.
  if (tapped->accessoryType() != ui::AccessoryType::Checkmark) {
    if (oldIndexPath) {
      // When the table gives no cell for the old row, only the tapped row changes.
      if (std::shared_ptr<ui::TableViewCell> old = tableView.cellForRowAtIndexPath(*oldIndexPath)) {
        old->setAccessoryType(ui::AccessoryType::None);
      }
    }
    tapped->setAccessoryType(ui::AccessoryType::Checkmark);
    schedule->SetProfile(profiles()[static_cast<std::size_t>(place.row)]);
  }
  // Set even when the tapped row was already ticked, so this always holds the last chosen row.
  oldIndexPath = place;
}

void ProfileListController::loadView() {
  ui::TableViewController::loadView();
  navigationItem().setRightBarButtonItem(
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Add, [this] { CreateProfile(); }));
}

void ProfileListController::CreateProfile() { ProfileAddController::CreateProfile(*this); }
