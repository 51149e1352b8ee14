#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewController.h"

class Profile;
class Schedule;

// Picks the profile of a schedule, or of manual mode: one row per profile, the chosen one
// ticked. Ticking another row stores the choice at once through the schedule; "Add" creates a
// profile, which is listed on return.
class ProfileListController : public ui::TableViewController {
 public:
  static constexpr const char* CheckMarkCellIdentifier = "ProfileCheckMarkCell";

  // initWithSchedule. The schedule outlives the screen (its editor lies below it).
  explicit ProfileListController(Schedule& schedule);
  static std::shared_ptr<ProfileListController> initForManualScedule();

  int numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::string titleForHeaderInSection(ui::TableView& tableView, int section) override { return ""; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;

  void loadView() override;
  void CreateProfile();

  std::optional<ui::IndexPath> oldIndexPath;
  Schedule* schedule = nullptr;

 protected:
  ProfileListController(Schedule& schedule, std::string title);

  // The number of entries shown: every profile here, the days of the week in the repeat list.
  virtual std::size_t dataSourceCount() const;
  // A cell "ProfileCheckMarkCell", reused or made, with its text and no accessory.
  std::shared_ptr<ui::TableViewCell> checkMarkCell(ui::TableView& tableView, const std::string& text);
};
