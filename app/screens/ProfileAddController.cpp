/*
 * Runs the "Profiles" screen. Each time the screen appears, it rebuilds its sections from Profile
 * before the base class draws. Its "Add" button pushes an editor for a new profile, and the
 * profile picker uses the same static CreateProfile.
 */
#include "app/screens/ProfileAddController.h"

#include "app/model/Profile.h"
#include "app/screens/ProfileViewController.h"
#include "platform/ui/NavigationController.h"

ProfileAddController::ProfileAddController(SectionList dataSource, std::string title)
    : BaseController(std::move(dataSource), std::move(title)) {}

void ProfileAddController::loadView() {
  BaseController::loadView();
  navigationItem().setRightBarButtonItem(
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Add, [this] { CreateProfile(); }));
}

void ProfileAddController::viewWillAppear(ui::Animated animated) {
  // The old sections and Profile's own data source are dropped before GetProfileDataSource runs,
  // so the rebuilt list shows profiles saved or deleted on deeper screens.
  dataSource.clear();
  Profile::DeleteProfileDataSource();
  dataSource = Profile::GetProfileDataSource();
  BaseController::viewWillAppear(animated);
}

void ProfileAddController::CreateProfile() { CreateProfile(*this); }

void ProfileAddController::CreateProfile(ui::ViewController& screen) {
  // CreateNewProfile sits inside the push, so without a navigation controller no profile is even
  // made.
  if (screen.navigationController() != nullptr) {
    screen.navigationController()->pushViewController(
        std::make_shared<ProfileViewController>(Profile::CreateNewProfile()), ui::Animated::Yes);
  }
}
