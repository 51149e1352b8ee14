#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/BaseDictionary.h"
#include "app/model/ScreenRows.h"

class Profile;

// A user schedule: one entry of "configs/schedule.plist", keyed by its id (1 to N, no gaps).
// A new schedule is not committed: its setters only store until SaveNewSchedule. The calendar
// mode and the manual mode have records of their own that look like schedules to the screens
// (CalenderSchedule.h, ManualSchedule.h).
class Schedule : public BaseDictionary {
 public:
  static std::shared_ptr<Schedule> ScheduleWithId(const std::string& scheduleId);
  static const std::vector<std::shared_ptr<Schedule>>& AllSchedules();
  // The main screen's schedule rows: the user schedules, then the calendar mode.
  static const std::vector<CellPointer>& CellsForSchedule();
  static void InitScheduleArray();
  static void InitScheduleCells();
  static std::shared_ptr<Schedule> CreateNewSchedule();
  static void SaveNewSchedule(const std::shared_ptr<Schedule>& schedule);
  // Takes its own reference: the caller may hand in an element of AllSchedules().
  static void DeleteSchedule(std::shared_ptr<Schedule> schedule);
  static void PostScheduleChangedNotification();

  static std::shared_ptr<Schedule> initFromId(const std::string& scheduleId);
  void initViewDataSource();
  SectionList GetStartTimeDataSource();
  SectionList GetEndTimeDataSource();
  virtual std::string ViewControllerClassName() const;
  virtual const SectionList& ViewDataSource();
  virtual std::string Name() const;
  virtual bool Enabled();
  virtual int StartTime();
  virtual int EndTime();
  virtual std::string RepeatString() const;
  std::shared_ptr<::Profile> Profile() const { return profile; }
  virtual std::string TimeString();
  virtual std::string GetTimeForInt(int seconds) const;
  // Today at that time of day; none for the pseudo-schedules.
  virtual std::optional<double> GetDateFromInteger(int seconds) const;

  // Store; a committed schedule is then written and the change announced.
  void SetBoolValue(const std::string& key, bool value) override;
  void SetIntegerValue(const std::string& key, int value) override;
  // Stores; a committed schedule is then written, and nothing is announced (a rename).
  void SetValue(const std::string& key, std::optional<platform::PlistValue> value) override;
  virtual void PersistData();
  void PostMyNotification(const std::string& key) override;
  virtual void SetProfile(std::shared_ptr<::Profile> newProfile);
  std::optional<platform::PlistValue> GetRepeatArray() const { return GetArray("RepeatInfo"); }
  void SetRepeatArray(platform::PlistValue days);
  bool IsDayApplicable(int weekday) const;
  bool IsNotCommited() const { return isNotComitted; }
  bool IsActive() const;

  const std::string& ScheduleId() const { return scheduleId; }

  // Forgets the schedules read and the rows built (tests only).
  static void ResetForTesting();

 protected:
  std::string scheduleId;
  std::shared_ptr<::Profile> profile;
  std::optional<SectionList> viewDataSource;
  bool isNotComitted = false;
};
