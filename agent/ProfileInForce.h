#pragma once

#include <optional>
#include <string>

class profile;

// feedbackd's overall profiles, from the loudest.
inline constexpr const char* FeedbackFull = "full";
inline constexpr const char* FeedbackQuiet = "quiet";
inline constexpr const char* FeedbackSilent = "silent";

// The profile Hushwelld keeps in force, as feedbackd should follow it.
struct ProfileInForce {
  int profileId = 0;
  // The feedbackd profile that matches it; none while the owner's own settings are in force.
  std::optional<std::string> feedbackProfile;
};

// The feedbackd profile of a record: the ring tone allowed gives full; the ring tone off with
// vibration on gives quiet; both off give silent.
std::string FeedbackProfileOf(const profile& record);

// What the daemon's state file names as applied, with the profile record read from the handset's
// files; none when that profile no longer reads (it was deleted since), so nothing should change.
std::optional<ProfileInForce> ReadProfileInForce();
