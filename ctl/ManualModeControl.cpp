#include "ctl/ManualModeControl.h"

#include "app/model/BaseDictionary.h"
#include "app/model/ManualSchedule.h"
#include "app/model/Model.h"
#include "app/model/Profile.h"
#include "ctl/RecordLists.h"
#include "ctl/TimeArguments.h"
#include "platform/Clock.h"
#include "platform/PlistValue.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"

namespace ctl {

std::variant<double, CommandFailure> manualModeEnd(const SilentRequest& request, double present) {
  if (request.duration) {
    auto length = parseDuration(*request.duration);
    if (!length) {
      return CommandFailure{"--for: '" + *request.duration + "' is no duration (for example 30m, 1h30m, 2h)"};
    }
    return present + *length;
  }
  if (request.until) {
    auto time = parseTimeOfDay(*request.until);
    if (!time) {
      return CommandFailure{"--until: '" + *request.until + "' is no time of day (HH:MM)"};
    }
    platform::LocalTime today = platform::localTime(present);
    double end = platform::makeLocalTime(today.year, today.month, today.day, time->hour, time->minute, 0);
    if (end <= present) {
      return CommandFailure{"--until: " + *request.until + " has already passed today"};
    }
    return end;
  }
  return present + DefaultManualModeLength;
}

CommandOutcome switchManualModeOn(const SilentRequest& request, double present) {
  auto end = manualModeEnd(request, present);
  if (auto* failure = std::get_if<CommandFailure>(&end)) {
    return *failure;
  }
  std::shared_ptr<Profile> profile;
  if (request.profile) {
    auto found = findProfile(*request.profile);
    if (auto* failure = std::get_if<CommandFailure>(&found)) {
      return *failure;
    }
    profile = std::get<std::shared_ptr<Profile>>(found);
  }
  if (auto failure = checkRecordFile(SettingsFilePath, true)) {
    return failure;
  }

  // The profile row of manual mode: the settings hold the choice before the daemon is told.
  if (profile) {
    ManualSchedule::Schedule()->SetProfile(profile);
  }
  // The switch and its end-time row: the end is stored before the daemon hears that manual mode
  // is on, so that it reads the new end.
  Model& model = Model::GetModel();
  model.SetValue(DateUntilManualModeIsApplicableKey,
                 platform::PlistValue(platform::PlistDate::fromUnix(std::get<double>(end))));
  model.SetBoolValue(IsManualKey, true);
  BaseDictionary::PostInterProcessNotification(ManualSwitchedOnNotification);
  return std::nullopt;
}

CommandOutcome switchManualModeOff() {
  if (auto failure = checkRecordFile(SettingsFilePath, true)) {
    return failure;
  }
  // Switching off posts the daemon's notification itself.
  Model::GetModel().SetBoolValue(IsManualKey, false);
  return std::nullopt;
}

}  // namespace ctl
