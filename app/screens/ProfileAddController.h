#pragma once

#include <string>

#include "app/screens/BaseController.h"

namespace ui {
class ViewController;
}

// The "Profiles" screen: one row per profile, each opening its editor, and "Add" for a new one.
// The list is built anew each time the screen shows, so profiles added or deleted on deeper
// screens appear or vanish on return.
class ProfileAddController : public BaseController {
 public:
  ProfileAddController() = default;
  ProfileAddController(SectionList dataSource, std::string title);

  void loadView() override;
  void viewWillAppear(ui::Animated animated) override;
  void CreateProfile();

  // A new profile, not yet stored, in its editor pushed onto the screen's stack.
  static void CreateProfile(ui::ViewController& screen);
};
