/*
 * Keeps an event's start and end together with copies 2 seconds later, and writes the event to the
 * log. The setters are the only place either date changes, so each delayed copy stays in step with
 * its date.
 */
#include "daemon/events/BaseEvent.h"

#include "daemon/runtime/ValueDescription.h"
#include "daemon/runtime/logger.h"

BaseEvent::BaseEvent(double startDate, double endDate, const std::string& eventName, int id, int profileId,
                     bool isCalEvent)
    : name(eventName), eventId(id), profileIdd(profileId), isCalendarEvent(isCalEvent) {
  // Set through the setters rather than the initialiser list so that the delayed copies are
  // derived in the same way as on every later change.
  setStartDate(startDate);
  setEndDate(endDate);
  logger::Log("event created start " + DescribeDate(start) + " end " + DescribeDate(end), logger::Info);
}

void BaseEvent::setStartDate(double date) {
  start = date;
  startWithDelta = date + BoundaryDelta;
}

void BaseEvent::setEndDate(double date) {
  end = date;
  endWithDelta = date + BoundaryDelta;
}

std::string BaseEvent::Describe() const {
  auto flag = [](bool on) { return on ? "1" : "0"; };
  // Both the plain and the delayed dates are logged, followed by the four wake-up flags as 1 or 0.
  return "BaseEvent name " + name + ", id: " + std::to_string(eventId) + " , startDate " + DescribeDate(start) +
         ", endDate " + DescribeDate(end) + ", " + DescribeDate(startWithDelta) + ", " + DescribeDate(endWithDelta) +
         ", wakeUpFlagForStart:" + flag(wakeUpArrangedForStart) + ", wakeUpFlagForEnd:" + flag(wakeUpArrangedForEnd) +
         ", wakeUpFlagForSleepStart:" + flag(wakeUpArrangedDuringSleepForStart) +
         ", wakeUpFlagForSleepEnd:" + flag(wakeUpArrangedDuringSleepForEnd) + ", profile:" + std::to_string(profileIdd);
}

void BaseEvent::Print() const { logger::Log(Describe(), logger::Warning); }
