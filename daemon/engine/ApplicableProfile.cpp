#include "daemon/engine/ApplicableProfile.h"

#include "daemon/engine/customSchedules.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/runtime/ValueDescription.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"

namespace {

void findRunningEvent(ApplicableProfile& applicable) {
  logger::Log("auto mode", logger::Info);
  double now = platform::now();
  PrintAllList();
  const BaseEvent* running = GetEventWhichMightResultIntoChangeInProfile();
  if (running != nullptr && running->getStartDate() < now && running->getEndDate() > now) {
    applicable.profileId = running->ProfileId();
    bool isCalendarEvent = running->IsCalendarEventType();
    applicable.scheduleId = isCalendarEvent ? CalenderScheduleId : running->EventId();
    applicable.source = isCalendarEvent ? ProfileSource::CalendarEvent : ProfileSource::Schedule;
    applicable.name = running->Name();
    applicable.until = running->getEndDate();
  }
}

}  // namespace

ApplicableProfile findApplicableProfile(ManualModeUse manualMode) {
  ApplicableProfile applicable;
  if (manualMode == ManualModeUse::Ignored) {
    // The manual event stands last in its list and would hide the schedules behind it.
    RemoveManulEvent();
  } else if (configManager::IsManualMode()) {
    auto until = configManager::GetDateUntilWhichManulModeIsApplied();
    logger::Log("date until which manul maode is applied " + (until ? DescribeDate(*until) : "(null)"), logger::Info);
    if (until && platform::now() < *until) {
      logger::Log("manual mode", logger::Info);
      applicable.profileId = configManager::ManualProfile();
      applicable.scheduleId = ManualEventId;
      applicable.source = ProfileSource::ManualMode;
      applicable.until = until;
      return applicable;
    }
    logger::Log("time out for manual mode so setting manual mode to OFF", logger::Info);
    // The ended manual event leaves the list before the walk below, which would otherwise find
    // it last and stop at it when it ends exactly now.
    RemoveManulEvent();
    applicable.hasManualModeExpired = true;
  }
  if (configManager::IsAutomaticMode()) {
    findRunningEvent(applicable);
  }
  return applicable;
}
