/*
 * Stores and reads the agent's FollowingState as a property-list dictionary at a path under the
 * user's state directory. Reading is lenient: a missing key or a value of another type leaves that
 * field at its default.
 */
#include "agent/FollowingStateFile.h"

#include <climits>
#include <cstdlib>

#include "platform/FileSystem.h"
#include "platform/PlistFile.h"

namespace {

constexpr const char* OwnersProfileKey = "OwnersProfile";
constexpr const char* AppliedProfileKey = "AppliedProfile";
constexpr const char* FollowedProfileKey = "FollowedProfile";

std::string stateDirectory() {
  const char* configured = std::getenv("XDG_STATE_HOME");
  // Relative paths are invalid there and are ignored, as the base directory rules say.
  if (configured != nullptr && configured[0] == '/') {
    return configured;
  }
  const char* home = std::getenv("HOME");
  // With HOME unset as well, the result is "/.local/state" at the root.
  return std::string(home != nullptr ? home : "") + "/.local/state";
}

}  // namespace

std::string FollowingStateFilePath() { return stateDirectory() + "/hushwell/feedbackd.plist"; }

FollowingState ReadFollowingState(const std::string& path) {
  FollowingState state;
  auto stored = platform::readPlistDictionary(path, platform::LinkPolicy::Refuse);
  if (!stored) {
    return state;
  }
  state.ownersProfile = stored->stringFor(OwnersProfileKey);
  state.appliedProfile = stored->stringFor(AppliedProfileKey);
  auto followed = stored->integerFor(FollowedProfileKey);
  // The stored integer may be wider than int; one out of range leaves the id at 0 rather than
  // being cut.
  if (followed && *followed >= INT_MIN && *followed <= INT_MAX) {
    state.followedProfileId = static_cast<int>(*followed);
  }
  return state;
}

bool WriteFollowingState(const std::string& path, const FollowingState& state) {
  if (!platform::makeDirectories(platform::parentDirectory(path))) {
    return false;
  }
  platform::PlistValue stored = platform::PlistValue::dictionary();
  if (state.ownersProfile) {
    stored.set(OwnersProfileKey, *state.ownersProfile);
  }
  // The followed id is stored only together with an applied profile, so a state without one reads
  // back with id 0, whatever its id held.
  if (state.appliedProfile) {
    stored.set(AppliedProfileKey, *state.appliedProfile);
    stored.set(FollowedProfileKey, state.followedProfileId);
  }
  return platform::writePlistAtomically(path, stored);
}
