/*
 * Tests profile conversion and construction against the fixture files that ProfileTestHandset
 * provides. A table checks, key by key, whether ConvertSettingsToProfileDict writes a system key
 * and with what value, including absent and wrongly typed stored flags. Separate tests cover the
 * sms fallback to 1 and initFromId for stored ids, for the snapshot id and for an unparseable
 * profiles file.
 */
#include "daemon/profiles/profile.h"

#include <gtest/gtest.h>

#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

using platform::PlistValue;

// Builds a stored-profile dictionary from key and value pairs. An empty list gives an empty
// dictionary, which exercises every absent-flag default.
PlistValue stored(std::vector<std::pair<std::string, PlistValue>> entries) {
  PlistValue dictionary = PlistValue::dictionary();
  for (auto& [key, value] : entries) {
    dictionary.set(key, std::move(value));
  }
  return dictionary;
}

TEST(Profile, ConvertsStoredKeysToSystemKeys) {
  ProfileTestHandset handset;
  struct Case {
    const char* name;
    PlistValue storedProfile;
    const char* key;
    // nullopt means the key must be absent from the collection, not merely false or empty.
    std::optional<PlistValue> expected;
  } cases[] = {
      {"calls allowed keep the ring tone", stored({{"CallEnabled", true}}), "ringtone", std::nullopt},
      {"calls off ring silently", stored({{"CallEnabled", false}}), "ringtone", PlistValue("system:Moracal")},
      {"calls absent ring silently", stored({}), "ringtone", PlistValue("system:Moracal")},
      {"calendar alert on", stored({{"CalAlertEnabled", true}}), "calendar-alarm",
       PlistValue("/Applications/MobileCal.app/alarm.aiff")},
      {"calendar alert off is empty, not absent", stored({{"CalAlertEnabled", false}}), "calendar-alarm",
       PlistValue("")},
      {"sms on keeps the system's sound", stored({{"SmsAlertEnabled", true}}), "sms-sound", PlistValue(4)},
      {"sms absent silences", stored({}), "sms-sound", PlistValue(0)},
      {"sent mail absent is not governed", stored({}), "PlaySentMailSound", std::nullopt},
      {"sent mail copied", stored({{"SentMailEnabled", false}}), "PlaySentMailSound", PlistValue(false)},
      {"push absent is off", stored({}), "PushNotificationEnabled", PlistValue(false)},
      {"vibrate copied", stored({{"VibrateEnabled", true}}), "ring-vibrate", PlistValue(true)},
      {"vibrate of another type is not governed", stored({{"VibrateEnabled", "yes"}}), "ring-vibrate", std::nullopt},
      {"keyboard as an integer is not governed", stored({{"KeyboardSoundEnabled", 1}}), "keyboard", std::nullopt},
  };
  // Each case converts on its own. The sms-on case relies on the fixture's springboard file
  // holding sms-sound 4.
  for (const auto& c : cases) {
    PlistValue collection = profile::ConvertSettingsToProfileDict(c.storedProfile);
    const PlistValue* value = collection.find(c.key);
    if (c.expected) {
      // ASSERT ends the whole test at the first missing key, so cases after it do not run.
      ASSERT_NE(value, nullptr) << c.name;
      EXPECT_EQ(*value, *c.expected) << c.name;
    } else {
      EXPECT_EQ(value, nullptr) << c.name;
    }
  }
}

TEST(Profile, SmsSoundFallsBackToOneWithoutASystemValue) {
  ProfileTestHandset handset;
  // The springboard file is rewritten without sms-sound, so an allowed sms alert falls back to 1.
  handset.writeBinary(SpringboardPreferencesFilePath, {{"ringtone", "system:Harp"}});
  EXPECT_EQ(profile::ConvertSettingsToProfileDict(stored({{"SmsAlertEnabled", true}})).integerFor("sms-sound"), 1);
}

TEST(Profile, BuildsFromIdsAndStaysUninitialisedWhenNothingIsFound) {
  ProfileTestHandset handset;
  // Id 1 comes from the fixture's profiles file. Its call and sms flags convert to the silent ring
  // tone and sms sound 0, and its Name is carried through.
  profile silent = profile::initFromId(1);
  ASSERT_TRUE(silent.IsInitialized());
  EXPECT_EQ(silent.RingTone(), "system:Moracal");
  EXPECT_EQ(silent.SMSSound(), 0);
  EXPECT_FALSE(silent.PushNotification());
  EXPECT_EQ(silent.GetSettingsCollection()->stringFor("Name"), "Silent");

  // Id 7 has no entry and id 0 has no snapshot file yet, so both records come back uninitialised.
  EXPECT_FALSE(profile::initFromId(7).IsInitialized());
  EXPECT_FALSE(profile::initFromId(0).IsInitialized()) << "no snapshot yet";

  // Custom is no key a profile governs, so the equality check below shows the snapshot is kept
  // whole.
  PlistValue snapshot = stored({{"ringtone", "system:Harp"}, {"sms-sound", 3}, {"Custom", "kept"}});
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(DefaultProfileFilePath), snapshot));
  profile user = profile::initFromId(0);
  ASSERT_TRUE(user.IsInitialized());
  EXPECT_EQ(*user.GetSettingsCollection(), snapshot) << "the snapshot is taken as it stands";
  EXPECT_EQ(user.SMSSound(), 3);

  // A profiles file that cannot be parsed makes even a known id come back uninitialised.
  ASSERT_TRUE(platform::writeFileInPlace(platform::handsetPath(ProfilesFilePath), "not a plist"));
  EXPECT_FALSE(profile::initFromId(1).IsInitialized());
}

}  // namespace
