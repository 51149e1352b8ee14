#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ctl/CommandFailure.h"

class Profile;
class Schedule;

// The owner's profiles and schedules as the app's records hold them, found by id or by name the
// way a person types them.
namespace ctl {

// The profile's name as the app shows it; "None" for the owner's own settings, and a mark for an
// id that names no profile.
std::string profileName(int profileId);

// A profile by id ("2"), or by name without regard to case ("silent"); "0" and "None" are the
// owner's own settings.
std::variant<std::shared_ptr<Profile>, CommandFailure> findProfile(const std::string& nameOrId);

// A user schedule by id or by name without regard to case; a name two schedules share must be
// given as an id.
std::variant<std::shared_ptr<Schedule>, CommandFailure> findSchedule(const std::string& nameOrId);

// Whether the app's file of records can be read and so may be written whole; a file that is
// missing counts as readable only when allowMissing.
CommandOutcome checkRecordFile(const char* handsetFilePath, bool allowMissing);

}  // namespace ctl
