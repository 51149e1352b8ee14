/*
 * Gives the manual mode a single Schedule object whose only job is its profile. The chosen id goes
 * into the app's settings under ManualModeProfileKey, and each change is then announced to the
 * daemon as a manual profile change. It has no rows of its own, and whether it is on is read from
 * the model's isManual setting.
 */
#include "app/model/ManualSchedule.h"

#include "app/model/Model.h"
#include "app/model/Profile.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"

namespace {

// Allocated and never deleted; only ResetForTesting empties the slot.
std::shared_ptr<ManualSchedule>& instance() {
  static auto* single = new std::shared_ptr<ManualSchedule>;
  return *single;
}

}  // namespace

std::shared_ptr<ManualSchedule> ManualSchedule::Schedule() {
  std::shared_ptr<ManualSchedule>& single = instance();
  if (!single) {
    single = std::make_shared<ManualSchedule>();
  }
  return single;
}

void ManualSchedule::ResetForTesting() { instance().reset(); }

ManualSchedule::ManualSchedule() {
  scheduleId = std::to_string(ManualScheduleId);
  // Absent reads as 0: the app shows the default profile for it.
  profile = Profile::ProfileWithId(Model::GetModel().GetIntegerValue(ManualModeProfileKey));
}

std::string ManualSchedule::ViewControllerClassName() const { return "BaseController"; }

// One empty list, made once and returned by every call.
const SectionList& ManualSchedule::ViewDataSource() {
  static const auto* none = new SectionList;
  return *none;
}

bool ManualSchedule::Enabled() { return Model::GetModel().GetBoolValue(IsManualKey); }

void ManualSchedule::SetBoolValue(const std::string& key, bool value) {
  Model::GetModel().SetBoolValue(key, value);
  PostMyNotification(key);
}

void ManualSchedule::SetIntegerValue(const std::string& key, int value) {
  Model::GetModel().SetIntegerValue(key, value);
}

// The key is ignored: each call posts ManualProfileChangedNotification.
void ManualSchedule::PostMyNotification(const std::string&) {
  PostInterProcessNotification(ManualProfileChangedNotification);
}

// No profile stores DefaultProfileId. The write comes before the post, so the daemon reads the new
// id.
void ManualSchedule::SetProfile(std::shared_ptr<::Profile> newProfile) {
  profile = std::move(newProfile);
  // The settings hold the choice before the daemon is told.
  SetIntegerValue(ManualModeProfileKey, profile ? profile->GetProfileId() : DefaultProfileId);
  PostMyNotification(ManualModeProfileKey);
}
