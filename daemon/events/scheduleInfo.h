#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "daemon/events/BaseEvent.h"

class scheduleInfo;

// Arranges a wake-up at a date for a list: mode 0 while the handset is awake (a timer), mode 1
// before it sleeps (a power-up). The power manager installs itself here.
using WakeUpArranger = std::function<void(double date, int mode, const scheduleInfo& list)>;

// A list of today's events, kept latest start first so that its last element is the event with
// the earliest start; both walks look only at the last element and drop it once it is over.
class scheduleInfo {
 public:
  scheduleInfo(std::string listName, bool isCalendarList) : isCalendar(isCalendarList), name(std::move(listName)) {}

  static scheduleInfo& CalendarInstance();
  static scheduleInfo& CustomScheduleInstance();
  static void SetWakeUpArranger(WakeUpArranger arranger);

  void AddObject(std::unique_ptr<BaseEvent> event);
  void RemoveObject(int eventId);
  void Sort();
  void Clear();
  void ApplyProfileToAllEveents(int profileId);
  void PrintAllList() const;
  // The event in force now, or none; drops events that are over on the way.
  const BaseEvent* GetEventWhichMightResultIntoChangeInProfile();
  // Arranges the next boundary's wake-up; true while an event that has not ended remains.
  bool SetNexWakeUpEvent(int mode, bool forceOverride = false);

  const std::vector<std::unique_ptr<BaseEvent>>& Events() const { return calendarList; }
  bool IsCalendar() const { return isCalendar; }

 private:
  // Forgets which boundary the list's pending awake-time wake-up stands for.
  void ClearAwakeWakeUpMarks();

  std::vector<std::unique_ptr<BaseEvent>> calendarList;
  bool isCalendar = false;
  std::string name;
};

// The same walks over both lists, the calendar list first.

// The calendar list's running event if it has one, else the custom-schedule list's.
const BaseEvent* GetEventWhichMightResultIntoChangeInProfile();
// Both lists arrange their next wake-up; gives the custom-schedule list's result.
bool SetNexWakeUpEvent(int mode, bool forceOverride = false);
void PrintAllList();
