#pragma once

#include <vector>

#include "app/screens/ProfileListController.h"

// Picks the weekdays on which a schedule starts: one row per day, Sunday first, the chosen days
// ticked. Ticks only change the choice on this screen; "Done" stores it through the schedule,
// and leaving by the back button drops it.
class RepeatListController : public ProfileListController {
 public:
  // initWithSchedule.
  explicit RepeatListController(Schedule& schedule);

  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  void loadView() override;

  // Keep userSelectedDays ascending and without repeats.
  void addDay(int day);
  void removeDay(int day);
  void RepeatListDone();

  // Each 1 (Sunday) to 7 (Saturday).
  std::vector<int> userSelectedDays;

 protected:
  std::size_t dataSourceCount() const override { return 7; }
};
