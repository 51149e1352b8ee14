/*
 * Tests ReadProfileInForce on a test handset. The helpers write the profiles file and the daemon's
 * settings file under the handset root, and each read must see the latest of them. One test maps a
 * profile's call and vibration switches to feedbackd's full, quiet or silent. The other covers the
 * owner's settings, a profile missing from the file, and a fresh read after a change.
 */
#include "agent/ProfileInForce.h"

#include <gtest/gtest.h>

#include "daemon/profiles/profile.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "shared/Keys.h"
#include "shared/Paths.h"
#include "tests/fixtures/ConfigFixture.h"
#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

// Replaces the whole profiles file with these entries, keyed by id as a string, so each case sees
// only its own profile.
void writeProfiles(const std::vector<std::pair<std::string, platform::PlistValue>>& entries) {
  platform::PlistValue profiles = platform::PlistValue::dictionary();
  for (const auto& [id, entry] : entries) {
    profiles.set(id, entry);
  }
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ProfilesFilePath), profiles));
}

// Writes only the current-profile key into the daemon's settings file, which ReadProfileInForce
// reads.
void setCurrentProfile(int profileId) {
  platform::PlistValue state = platform::PlistValue::dictionary();
  state.set(CurrentProfileKey, profileId);
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(DaemonSettingsFilePath), state));
}

TEST(ProfileInForce, TheRingToneAndVibrationChooseFeedbackdsProfile) {
  ProfileTestHandset handset;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> switches;
    const char* expected;
  };
  // The last two cases leave a switch out. Without the call switch, calls still count as silent;
  // without the vibration switch, vibration counts as on, which gives quiet.
  const std::vector<Case> cases = {
      {"calls ring", {{CallEnabledKey, true}, {VibrateEnabledKey, false}}, FeedbackFull},
      {"calls ring and vibrate", {{CallEnabledKey, true}, {VibrateEnabledKey, true}}, FeedbackFull},
      {"vibrate only", {{CallEnabledKey, false}, {VibrateEnabledKey, true}}, FeedbackQuiet},
      {"neither", {{CallEnabledKey, false}, {VibrateEnabledKey, false}}, FeedbackSilent},
      {"no ring tone switch means silent calls", {{VibrateEnabledKey, false}}, FeedbackSilent},
      {"no vibration switch leaves the owner's vibration", {{CallEnabledKey, false}}, FeedbackQuiet},
  };
  for (const Case& tested : cases) {
    // Each case writes its profile under id "4" and makes 4 current, so profileId must read back
    // as 4.
    writeProfiles({{"4", fixtures::profileEntry("Tested", tested.switches)}});
    setCurrentProfile(4);
    auto inForce = ReadProfileInForce();
    ASSERT_TRUE(inForce.has_value()) << tested.what;
    EXPECT_EQ(inForce->profileId, 4) << tested.what;
    EXPECT_EQ(inForce->feedbackProfile, tested.expected) << tested.what;
  }
}

TEST(ProfileInForce, TheOwnersSettingsAndAVanishedProfile) {
  ProfileTestHandset handset;
  // Id 0 stands for the owner's settings: the read succeeds, but with no feedback profile.
  setCurrentProfile(0);
  auto owners = ReadProfileInForce();
  ASSERT_TRUE(owners.has_value());
  EXPECT_EQ(owners->feedbackProfile, std::nullopt);

  // The daemon applied profile 5, which the owner deleted since: nothing to follow.
  setCurrentProfile(5);
  // No entry 5 is in the profiles file, so its record does not initialise and nothing is returned.
  EXPECT_EQ(ReadProfileInForce(), std::nullopt);

  // Each read is fresh: the daemon's next decision is seen.
  setCurrentProfile(1);
  auto silent = ReadProfileInForce();
  ASSERT_TRUE(silent.has_value());
  EXPECT_EQ(silent->feedbackProfile, FeedbackSilent);
}

}  // namespace
