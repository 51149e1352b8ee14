#pragma once

#include <memory>

#include "app/model/Schedule.h"

// The calendar mode as the screens see it: a schedule row on the main screen whose values live
// in the app's settings ("CalSyncEnabled", "CalendarProfile"), never in schedule.plist.
class CalenderSchedule : public ::Schedule {
 public:
  // The single instance, made on first use.
  static std::shared_ptr<CalenderSchedule> Schedule();

  CalenderSchedule();

  std::string ViewControllerClassName() const override;
  const SectionList& ViewDataSource() override;
  std::string Name() const override;
  bool Enabled() override;
  int StartTime() override { return 0; }
  int EndTime() override { return 0; }
  std::string RepeatString() const override;
  std::string TimeString() override { return ""; }
  std::string GetTimeForInt(int) const override { return ""; }
  std::optional<double> GetDateFromInteger(int) const override { return std::nullopt; }
  // Passed on to the model, then announced as a schedule change.
  void SetBoolValue(const std::string& key, bool value) override;
  void SetIntegerValue(const std::string& key, int value) override;
  // Nothing of the calendar mode is stored in schedule.plist.
  void PersistData() override {}
  void PostMyNotification(const std::string& key) override;
  void SetProfile(std::shared_ptr<::Profile> newProfile) override;

  // Forgets the single instance (tests only).
  static void ResetForTesting();

 private:
  void buildCalendarRows();
};
