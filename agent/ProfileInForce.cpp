#include "agent/ProfileInForce.h"

#include <strings.h>

#include "daemon/profiles/profile.h"
#include "daemon/runtime/configManager.h"
#include "shared/Ids.h"
#include "shared/Keys.h"

namespace {

// The ring tone a profile sets to keep calls silent: one that names no existing tone.
constexpr const char* SilentRingtone = "system:Moracal";

}  // namespace

std::string FeedbackProfileOf(const profile& record) {
  // A profile that allows calls leaves the ring tone as it is, and has none of its own.
  const std::optional<std::string>& ringtone = record.RingTone();
  if (!ringtone || ::strcasecmp(ringtone->c_str(), SilentRingtone) != 0) {
    return FeedbackFull;
  }
  // A profile without a vibration switch leaves the owner's vibration as it is, which on a
  // handset is on unless the owner turned it off; quiet keeps the haptic feedback for that.
  const auto& collection = record.GetSettingsCollection();
  bool isVibrating = collection && !collection->contains(VibrateKey) ? true : record.VibrateEnabled();
  return isVibrating ? FeedbackQuiet : FeedbackSilent;
}

std::optional<ProfileInForce> ReadProfileInForce() {
  // The daemon writes its state whole and atomically: a fresh read sees one decision entire.
  configManager::RefreshAll();
  int profileId = configManager::CurrentProfile();
  if (profileId == DefaultProfileId) {
    return ProfileInForce{profileId, std::nullopt};
  }
  profile record = profile::initFromId(profileId);
  if (!record.IsInitialized()) {
    return std::nullopt;
  }
  return ProfileInForce{profileId, FeedbackProfileOf(record)};
}
