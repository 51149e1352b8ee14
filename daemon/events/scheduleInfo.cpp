/*
 * Keeps two process-wide event lists, calendar and custom schedule, each sorted latest start first
 * so that every walk looks only at the last element. Both walks pop events that are over from the
 * back, then either report the event running now or hand the next boundary's date to the installed
 * wake-up arranger. Each event carries flags recording which of its boundaries already have a
 * wake-up: one pair for awake-time timers (mode 0) and one for sleep-time power-ups (mode 1). The
 * free functions at the end run the same walks over both lists, calendar first.
 */
#include "daemon/events/scheduleInfo.h"

#include <algorithm>

#include "daemon/runtime/ValueDescription.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"

namespace {

// Allocated once and never destroyed. Returning a reference lets SetWakeUpArranger assign into it,
// and until something is installed it holds an empty function.
WakeUpArranger& arranger() {
  static WakeUpArranger* current = new WakeUpArranger;
  return *current;
}

// With an empty arranger, whether before installation or after the daemon resets it to {}, the
// request is dropped without effect.
void arrangeWakeUp(double date, int mode, const scheduleInfo& list) {
  if (arranger()) {
    arranger()(date, mode, list);
  }
}

}  // namespace

scheduleInfo& scheduleInfo::CalendarInstance() {
  static scheduleInfo* calendarSchedule = new scheduleInfo("calendarschedule", true);
  return *calendarSchedule;
}

scheduleInfo& scheduleInfo::CustomScheduleInstance() {
  static scheduleInfo* customSchedule = new scheduleInfo("customschedule", false);
  return *customSchedule;
}

void scheduleInfo::SetWakeUpArranger(WakeUpArranger replacement) { arranger() = std::move(replacement); }

void scheduleInfo::AddObject(std::unique_ptr<BaseEvent> event) { calendarList.push_back(std::move(event)); }

// Removes only the first event with that id; an unknown id leaves the list unchanged.
void scheduleInfo::RemoveObject(int eventId) {
  auto found = std::find_if(calendarList.begin(), calendarList.end(),
                            [eventId](const auto& event) { return event->EventId() == eventId; });
  if (found != calendarList.end()) {
    calendarList.erase(found);
  }
}

// Descending by start, so back() has the earliest start. The sort is stable, so events with equal
// starts keep their insertion order. An event appended with AddObject after this call stays at the
// back until the next sort.
void scheduleInfo::Sort() {
  std::stable_sort(calendarList.begin(), calendarList.end(),
                   [](const auto& a, const auto& b) { return a->getStartDate() > b->getStartDate(); });
}

void scheduleInfo::Clear() { calendarList.clear(); }

void scheduleInfo::ClearAwakeWakeUpMarks() {
  for (auto& event : calendarList) {
    event->SetwakeUpArrangedForStartFlag(false);
    event->SetwakeUpArrangedForEndFlag(false);
  }
}

void scheduleInfo::ApplyProfileToAllEveents(int profileId) {
  for (auto& event : calendarList) {
    event->SetProfileId(profileId);
  }
}

void scheduleInfo::PrintAllList() const {
  logger::Log(
      "printing all instances in list no. of itmes in list " + name + " count:" + std::to_string(calendarList.size()),
      logger::Warning);
  for (const auto& event : calendarList) {
    event->Print();
  }
}

// Comparisons are strict. At 10:30 an event from 9:00 to 12:00 is returned. One starting exactly
// at 10:30 is not yet running and is kept. One ending exactly at 10:30 is neither returned nor
// removed, since only an end before now pops it.
const BaseEvent* scheduleInfo::GetEventWhichMightResultIntoChangeInProfile() {
  double now = platform::now();
  while (!calendarList.empty()) {
    const BaseEvent& last = *calendarList.back();
    if (last.getStartDate() < now && last.getEndDate() > now) {
      return &last;
    }
    // Not started yet, or ending exactly now: nothing runs, and the event stays.
    if (!(last.getEndDate() < now)) {
      return nullptr;
    }
    calendarList.pop_back();
  }
  return nullptr;
}

// Unlike the walk above, an end equal to now counts as over here and pops the event. A start after
// now selects the start boundary, otherwise the end. A true result only means an unfinished event
// remains, even when its flag prevents the arrangement or the mode is neither 0 nor 1.
bool scheduleInfo::SetNexWakeUpEvent(int mode, bool forceOverride) {
  double now = platform::now();
  logger::Log("going through events list to arrange next wakeup, " + name, logger::Info);
  while (!calendarList.empty()) {
    BaseEvent& last = *calendarList.back();
    last.Print();
    bool atStart = last.getStartDate() > now;
    if (atStart || last.getEndDate() > now) {
      double date = atStart ? last.getStartDateWithDelta() : last.getEndDateWithDelta();
      if (mode == 0) {
        bool arranged = atStart ? last.GetwakeUpArrangedForStartFlag() : last.GetwakeUpArrangedForEndFlag();
        if (!arranged || forceOverride) {
          arrangeWakeUp(date, 0, *this);
          // The list has one pending awake-time wake-up, and this one replaced whatever it stood
          // for before: no other boundary of the list may still count as arranged, or it would
          // never be arranged again once it comes first (the manual event, appended last, takes
          // the place of a running schedule's end and then goes away).
          ClearAwakeWakeUpMarks();
          atStart ? last.SetwakeUpArrangedForStartFlag(true) : last.SetwakeUpArrangedForEndFlag(true);
        }
      } else if (mode == 1) {
        // Sleep-time marks are set here but never cleared by this walk, so each boundary gets at
        // most one power-up unless forced.
        bool arranged =
            atStart ? last.GetwakeUpArrangedDuringSleepForStartFlag() : last.GetwakeUpArrangedDuringSleepForEndFlag();
        if (!arranged || forceOverride) {
          arrangeWakeUp(date, 1, *this);
          atStart ? last.SetwakeUpArrangedDuringSleepForStartFlag(true)
                  : last.SetwakeUpArrangedDuringSleepForEndFlag(true);
        }
      }
      return true;
    }
    calendarList.pop_back();
  }
  return false;
}

// The custom-schedule list is consulted only when the calendar list has no running event; the
// calendar walk still drops its over events either way.
const BaseEvent* GetEventWhichMightResultIntoChangeInProfile() {
  if (const BaseEvent* event = scheduleInfo::CalendarInstance().GetEventWhichMightResultIntoChangeInProfile()) {
    return event;
  }
  return scheduleInfo::CustomScheduleInstance().GetEventWhichMightResultIntoChangeInProfile();
}

// Both lists are walked on every call so that each arranges its own wake-up; the calendar list's
// result is discarded.
bool SetNexWakeUpEvent(int mode, bool forceOverride) {
  (void)scheduleInfo::CalendarInstance().SetNexWakeUpEvent(mode, forceOverride);
  return scheduleInfo::CustomScheduleInstance().SetNexWakeUpEvent(mode, forceOverride);
}

void PrintAllList() {
  scheduleInfo::CalendarInstance().PrintAllList();
  scheduleInfo::CustomScheduleInstance().PrintAllList();
}
