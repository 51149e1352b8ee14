#pragma once

#include <memory>

#include "app/screens/BaseController.h"

class Schedule;

// The editor of one schedule: the rows the schedule lists for itself, and "Done" for a new
// schedule (saves it when it has a name) or "Delete" for a stored one (deletes it at once).
class ScheduleViewController : public BaseController {
 public:
  // initWithSchedule.
  explicit ScheduleViewController(std::shared_ptr<Schedule> schedule);

  void loadView() override;
  void viewWillAppear(ui::Animated animated) override;
  void SaveSchedule();
  void DeleteSchedule();

  std::shared_ptr<Schedule> schedule;
};
