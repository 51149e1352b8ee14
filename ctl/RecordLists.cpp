/*
 * Finds the app's profiles and schedules from what a person types, and checks before a write that
 * the app's record file can be read and replaced. Lookups return either the record or a
 * CommandFailure whose message names the command that lists them.
 */
#include "ctl/RecordLists.h"

#include <charconv>
#include <unistd.h>

#include "app/model/BaseDictionary.h"
#include "app/model/Profile.h"
#include "app/model/RecordFile.h"
#include "app/model/Schedule.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "shared/Ids.h"

namespace ctl {

namespace {

std::optional<int> wholeNumber(const std::string& text) {
  int number = 0;
  auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Only text that is wholly a number in int range reads: "12a", an empty text and a number too
  // large for int give nothing, while "-3" reads as -3.
  if (text.empty() || error != std::errc() || stop != text.data() + text.size()) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::string profileName(int profileId) {
  std::shared_ptr<Profile> profile = Profile::ProfileWithId(profileId);
  return profile ? profile->Name() : "(no profile " + std::to_string(profileId) + ")";
}

std::variant<std::shared_ptr<Profile>, CommandFailure> findProfile(const std::string& nameOrId) {
  // Text that reads as a number is taken only as an id: "7" with no profile 7 fails, even if a
  // profile is named "7".
  if (auto id = wholeNumber(nameOrId)) {
    if (auto profile = Profile::ProfileWithId(*id)) {
      return profile;
    }
  } else if (isSameTextIgnoringCase(nameOrId, profileName(DefaultProfileId))) {
    return Profile::ProfileWithId(DefaultProfileId);
  } else {
    for (const std::shared_ptr<Profile>& profile : Profile::GetProfileArray()) {
      if (isSameTextIgnoringCase(profile->Name(), nameOrId)) {
        return profile;
      }
    }
  }
  return CommandFailure{"unknown profile '" + nameOrId + "' (hushwellctl profiles lists them)"};
}

std::variant<std::shared_ptr<Schedule>, CommandFailure> findSchedule(const std::string& nameOrId) {
  std::shared_ptr<Schedule> found;
  for (const std::shared_ptr<Schedule>& schedule : Schedule::AllSchedules()) {
    // An id match returns at once, even after one name match; a duplicate name fails only if its
    // second match comes before any id match.
    if (schedule->ScheduleId() == nameOrId) {
      return schedule;
    }
    if (isSameTextIgnoringCase(schedule->Name(), nameOrId)) {
      if (found) {
        return CommandFailure{"several schedules are named '" + nameOrId + "'; give its id"};
      }
      found = schedule;
    }
  }
  if (!found) {
    return CommandFailure{"unknown schedule '" + nameOrId + "' (hushwellctl schedules lists them)"};
  }
  return found;
}

CommandOutcome checkRecordFile(const char* handsetFilePath, bool allowMissing) {
  std::string path = platform::handsetPath(handsetFilePath);
  if (!platform::fileExists(path)) {
    if (!allowMissing) {
      return CommandFailure{"cannot read " + path + ": no such file"};
    }
    if (::access(platform::parentDirectory(path).c_str(), W_OK) != 0) {
      return CommandFailure{"cannot write " + path + ": its folder is not writable; nothing changed"};
    }
    return std::nullopt;
  }
  // The records replace the file with a new one beside it, or rewrite it where it stands.
  if (::access(platform::parentDirectory(path).c_str(), W_OK) != 0 && ::access(path.c_str(), W_OK) != 0) {
    return CommandFailure{"cannot write " + path + "; nothing changed"};
  }
  RecordFile file = ReadRecordFile(handsetFilePath);
  if (!file.dictionary && !file.mayBeWritten) {
    return CommandFailure{"cannot read " + path + ": not a readable property list; nothing changed"};
  }
  return std::nullopt;
}

}  // namespace ctl
