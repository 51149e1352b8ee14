/*
 * Drives the editor of one profile, which shows the profile's own sections under its name.
 * loadView gives an uncommitted profile "Done", gives any stored profile but the silent one
 * "Delete", and gives the silent profile no button. Each appearance retitles the screen from the
 * current name, so renames made on the name editor show on return. SaveProfile and DeleteProfile
 * check the profile first and show an alert, staying on the screen, when the check fails.
 * Otherwise they store or remove the profile through Profile and pop back.
 */
#include "app/screens/ProfileViewController.h"

#include "app/model/Profile.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "shared/Ids.h"

namespace {

// One alert with a localized title and message, no delegate, and a single "OK" button.
void showMessage(const char* title, const char* message) {
  std::make_shared<ui::AlertView>(ui::localizedString(title), ui::localizedString(message), nullptr, "OK")->show();
}

}  // namespace

ProfileViewController::ProfileViewController(std::shared_ptr<Profile> profile)
    : BaseController(profile->ViewDataSource(), profile->Name()), profile(std::move(profile)) {}

void ProfileViewController::loadView() {
  BaseController::loadView();
  if (profile->IsNotCommited()) {
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        ui::localizedString("Done"), ui::BarButtonItemStyle::Done, [this] { SaveProfile(); }));
    return;
  }
  if (profile->GetProfileId() == SilentProfileId) {
    return;
  }
  // Deleting asks no question, so the button has no letter key: it is pressed only on purpose.
  auto remove = std::make_shared<ui::BarButtonItem>(ui::localizedString("Delete"), ui::BarButtonItemStyle::Done,
                                                    [this] { DeleteProfile(); });
  remove->setDestructive(true);
  navigationItem().setRightBarButtonItem(remove);
}

void ProfileViewController::viewWillAppear(ui::Animated animated) {
  std::string name = profile->Name();
  // A new profile's name is empty until it is renamed, so its title reads "New Profile".
  setTitle(name.empty() ? ui::localizedString("New Profile") : name);
  BaseController::viewWillAppear(animated);
}

void ProfileViewController::SaveProfile() {
  std::string name = profile->Name();
  // The empty name is tested first, so an empty name never reaches the duplicate check.
  if (name.empty()) {
    showMessage("Save Alert", "Cannot save profile with empty name");
    return;
  }
  if (Profile::IsNameDuplicate(name)) {
    showMessage("Save Alert", "A profile with same name already exist, please provide another name");
    return;
  }
  // The screen is popped only after the profile has been stored.
  Profile::SaveProfile(profile);
  if (navigationController() != nullptr) {
    (void)navigationController()->popViewControllerAnimated(ui::Animated::Yes);
  }
}

void ProfileViewController::DeleteProfile() {
  // A profile in use stays stored, and the editor stays open behind the alert.
  if (!profile->CanBeDeleted()) {
    showMessage("Delete Alert", "Cannot delete the profile, at least one schedule is using it");
    return;
  }
  Profile::DeleteProfile(profile);
  if (navigationController() != nullptr) {
    (void)navigationController()->popViewControllerAnimated(ui::Animated::Yes);
  }
}
