#pragma once

#include <memory>

#include "app/screens/BaseController.h"

class Profile;

// The editor of one profile: its name and switches, and "Done" for a new profile (saves it when
// its name is given and no other profile has it) or "Delete" for a stored one that nothing uses.
// The silent profile cannot be deleted and has no button.
class ProfileViewController : public BaseController {
 public:
  // initWithProfile.
  explicit ProfileViewController(std::shared_ptr<Profile> profile);

  void loadView() override;
  void viewWillAppear(ui::Animated animated) override;
  void SaveProfile();
  void DeleteProfile();

  std::shared_ptr<Profile> profile;
};
