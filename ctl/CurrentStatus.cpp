/*
 * Gathers what the status command reports: the decision at the present, the profile and schedule
 * the daemon last stored, and the next change, sought through today's stretches followed by
 * tomorrow's in time order.
 */
#include "ctl/CurrentStatus.h"

#include "daemon/runtime/configManager.h"

namespace ctl {

CurrentStatus currentStatus(double present) {
  CurrentStatus status;
  status.present = present;
  // Moment and present are equal, so manual mode counts here.
  status.now = decideAt(present, present);
  status.appliedProfile = configManager::CurrentProfile();
  status.appliedSchedule = configManager::GetCurrentApplicableScheduleValueInPlist();

  CalendarDate today = dateOf(present);
  std::vector<Stretch> stretches = dayTimeline(today, present);
  CalendarDate tomorrow = dateOf(startOfNextDay(today));
  for (Stretch& stretch : dayTimeline(tomorrow, present)) {
    stretches.push_back(std::move(stretch));
  }
  // The first stretch after the one that holds the present whose decision differs from now's.
  for (const Stretch& stretch : stretches) {
    if (stretch.end > present && stretch.start > present && !stretch.decision.sameAs(status.now)) {
      status.next = stretch;
      break;
    }
  }
  return status;
}

}  // namespace ctl
