#pragma once

#include <memory>

#include "app/model/Schedule.h"

// The manual mode as the profile list sees it: it only serves to choose the profile of manual
// mode, kept in the app's settings as "ManualModeProfile". Never stored in schedule.plist.
class ManualSchedule : public ::Schedule {
 public:
  // The single instance, made on first use.
  static std::shared_ptr<ManualSchedule> Schedule();

  ManualSchedule();

  std::string ViewControllerClassName() const override;
  // None: the manual mode has no editor of its own.
  const SectionList& ViewDataSource() override;
  std::string Name() const override { return ""; }
  bool Enabled() override;
  int StartTime() override { return 0; }
  int EndTime() override { return 0; }
  std::string TimeString() override { return ""; }
  std::string GetTimeForInt(int) const override { return ""; }
  std::optional<double> GetDateFromInteger(int) const override { return std::nullopt; }
  void SetBoolValue(const std::string& key, bool value) override;
  void SetIntegerValue(const std::string& key, int value) override;
  void PersistData() override {}
  void PostMyNotification(const std::string& key) override;
  void SetProfile(std::shared_ptr<::Profile> newProfile) override;

  // Forgets the single instance (tests only).
  static void ResetForTesting();
};
