/*
 * Checks the factory files of an initialized handset by reading them back. The sound keys must
 * hold their factory values beside other keys, and the system and modified sound tables must share
 * their entry names and differ at the bypass entry. The installed settings, profile and schedules
 * must have the expected shape, and the stores of the calendar database must refer to accounts in
 * the accounts list. Each test builds its own handset and stops early if it is not ready.
 */
#include "handset/core/FactoryFiles.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Hardware.h"
#include "platform/PlistFile.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "shared/Keys.h"
#include "shared/Paths.h"
#include "tests/support/handset/HandsetTesting.h"

namespace handset {
namespace {

using platform::PlistValue;

// One key whose name holds commas; both tables are looked up by this whole string.
constexpr const char* BypassEntry = "RingVibrateIgnore,SilentVibrateIgnore,RingerSwitchOff";

// On a file that cannot be read as a dictionary it records a failure and returns an empty
// dictionary, so later lookups fail on missing keys instead of dereferencing nothing.
PlistValue readDictionary(const InitializedHandset& handset, const std::string& handsetPath) {
  auto value = platform::readPlistDictionary(handset.path(handsetPath));
  EXPECT_TRUE(value) << handsetPath;
  return value.value_or(PlistValue::dictionary());
}

TEST(FactoryFiles, SystemPreferencesAndHardwareHoldFactoryValues) {
  InitializedHandset handset;
  ASSERT_TRUE(handset.isReady()) << handset.outcome().errors;
  struct Case {
    const char* file;
    const char* key;
    PlistValue value;
  };
  const Case cases[] = {
      {SpringboardPreferencesFilePath, RingtoneKey, "system:Harp"},
      {SpringboardPreferencesFilePath, VibrateKey, true},
      {SpringboardPreferencesFilePath, LockUnlockSoundKey, true},
      {SpringboardPreferencesFilePath, CalAlarmSoundKey, "/Applications/MobileCal.app/alarm.aiff"},
      {SpringboardPreferencesFilePath, SmsSoundKey, 1},
      {MailPreferencesFilePath, NewMailKey, true},
      {MailPreferencesFilePath, SentMailKey, true},
      {PhonePreferencesFilePath, VoiceMailKey, true},
      {SoundsPreferencesFilePath, KeyboardSoundKey, true},
  };
  // Collects the sound keys checked per file so the next loop can require each file to hold more
  // than these.
  std::map<std::string, std::set<std::string>> soundKeys;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.key);
    PlistValue preferences = readDictionary(handset, c.file);
    const PlistValue* value = preferences.find(c.key);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, c.value);
    soundKeys[c.file].insert(c.key);
  }
  for (const auto& [file, keys] : soundKeys) {
    // A strictly larger count shows that the file keeps keys other than the sound keys checked;
    // springboard has 5 checked keys here and so needs at least 6 entries.
    EXPECT_GT(readDictionary(handset, file).entries().size(), keys.size()) << file << " has only sound keys";
  }

  PlistValue hardware = readDictionary(handset, platform::HardwareStateFilePath);
  EXPECT_EQ(hardware.booleanFor("RingerState"), true);
  for (const char* key : {"UniqueIdentifier", "Model", "Name", "SystemName", "SystemVersion"}) {
    // value_or("") turns a missing or non-string value into an empty string, so both fail the
    // check.
    EXPECT_FALSE(hardware.stringFor(key).value_or("").empty()) << key;
  }
}

TEST(FactoryFiles, SoundBehaviourTablesDifferOnlyWhereTheBypassLooks) {
  InitializedHandset handset;
  ASSERT_TRUE(handset.isReady()) << handset.outcome().errors;
  PlistValue system = readDictionary(handset, SystemSoundBehaviourFilePath);
  PlistValue modified = readDictionary(handset, ModifiedSoundBehaviourFilePath);
  const PlistValue* systemDefault = system.find("Default");
  const PlistValue* modifiedDefault = modified.find("Default");
  ASSERT_TRUE(systemDefault && systemDefault->isDictionary());
  ASSERT_TRUE(modifiedDefault && modifiedDefault->isDictionary());

  const PlistValue* untouched = systemDefault->find(BypassEntry);
  ASSERT_NE(untouched, nullptr);
  // The system table leaves the bypass entry empty, and the next check makes sure the table holds
  // other entries too.
  EXPECT_EQ(untouched->size(), 0u);
  EXPECT_GT(systemDefault->entries().size(), 1u);
  const PlistValue* bypass = modifiedDefault->find(BypassEntry);
  ASSERT_NE(bypass, nullptr);
  EXPECT_GT(bypass->size(), 0u);

  auto names = [](const PlistValue& table) {
    std::set<std::string> keys;
    for (const auto& [key, value] : table.entries()) {
      keys.insert(key);
    }
    return keys;
  };
  // The same key set on both sides: the modified table changes only the content of the bypass
  // entry and adds or drops no entry.
  EXPECT_EQ(names(*systemDefault), names(*modifiedDefault));
}

TEST(FactoryFiles, InstalledSettingsScheduleAndSilentProfile) {
  InitializedHandset handset;
  ASSERT_TRUE(handset.isReady()) << handset.outcome().errors;
  EXPECT_EQ(readDictionary(handset, SettingsFilePath).booleanFor(AppEnabledKey), true);
  EXPECT_TRUE(readDictionary(handset, DaemonSettingsFilePath).entries().empty());
  EXPECT_TRUE(readDictionary(handset, CalendarsFilePath).entries().empty());

  PlistValue profiles = readDictionary(handset, ProfilesFilePath);
  // Profiles are keyed by their number as a string; profile 1 must be named Silent, with every
  // sound and alert switch off.
  const PlistValue* silent = profiles.find("1");
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(silent->stringFor(NameKey), "Silent");
  for (const char* key : {CallEnabledKey, VibrateEnabledKey, VoiceMailenabledKey, NewMailEnabledKey, SentMailEnabledKey,
                          CalAlertEnabledKey, SmsAlertEnabledKey, LockUnLockSoundEnabledKey, KeyboardSoundEnabledKey,
                          PushNotificationEnabledKey}) {
    EXPECT_EQ(silent->booleanFor(key), false) << key;
  }

  PlistValue schedules = readDictionary(handset, ScheduleFilePath);
  for (const char* id : {"1", "2"}) {
    SCOPED_TRACE(id);
    const PlistValue* schedule = schedules.find(id);
    ASSERT_NE(schedule, nullptr);
    EXPECT_TRUE(schedule->stringFor(NameKey));
    EXPECT_TRUE(schedule->booleanFor(EnabledKey));
    // Both schedules point at profile 1, the silent profile checked above.
    EXPECT_EQ(schedule->integerFor(ProfileKey), 1);
    for (const char* key : {StartTimeKey, EndTimeKey}) {
      auto seconds = schedule->integerFor(key);
      ASSERT_TRUE(seconds) << key;
      // Start and end are seconds into a day, from 0 up to 86399.
      EXPECT_TRUE(*seconds >= 0 && *seconds < 86400) << key;
    }
    const PlistValue* repeat = schedule->find(RepeatInfoKey);
    ASSERT_TRUE(repeat && repeat->isArray());
    // Starting from 0 means the day numbers must lie in 1 to 7 and strictly rise, so [2, 2] or [3,
    // 1] fail.
    std::int64_t previous = 0;
    for (const PlistValue& day : repeat->items()) {
      ASSERT_TRUE(day.asInteger());
      EXPECT_GT(*day.asInteger(), previous) << "ascending, without repeats";
      EXPECT_LE(*day.asInteger(), 7);
      previous = *day.asInteger();
    }
  }
  EXPECT_GT(readDictionary(handset, CreditsFilePath).entries().size(), 0u);
}

TEST(FactoryFiles, CalendarStoresMatchTheAccountsList) {
  InitializedHandset handset;
  ASSERT_TRUE(handset.isReady()) << handset.outcome().errors;
  std::set<std::string> accounts;
  PlistValue settings = readDictionary(handset, AccountSettingsFilePath);
  ASSERT_NE(settings.find(AccountsKey), nullptr);
  for (const PlistValue& account : settings.find(AccountsKey)->items()) {
    ASSERT_TRUE(account.stringFor(AccountDisplayNameKey));
    // A missing identifier goes in as an empty string.
    accounts.insert(account.stringFor(AccountIdentifierKey).value_or(""));
  }

  auto database =
      platform::SqliteDatabase::open(handset.path(CalendarDatabasePath), platform::SqliteOpenMode::ReadOnly);
  ASSERT_TRUE(database);
  auto stores = database->prepare(
      "select Store.external_id as external_id, Store.disabled as disabled, Calendar.ROWID as CalendarId,"
      " Calendar.title as title from Store, Calendar where Calendar.store_id = Store.ROWID order by CalendarId");
  ASSERT_TRUE(stores.statement);
  int localCalendars = 0;
  int accountCalendars = 0;
  int disabledCalendars = 0;
  while (stores.statement->step() == platform::SqliteStep::Row) {
    auto& row = *stores.statement;
    // Calendar 1 gets these extra checks and still falls into one of the three counts below.
    if (row.integerFor("CalendarId") == 1) {
      EXPECT_FALSE(row.textFor("external_id")) << "calendar 1 is the local store's default";
      EXPECT_EQ(row.textFor("title"), "Calendar");
    }
    // Disabled calendars are counted first, and their external ids are not checked against the
    // accounts.
    if (row.integerFor("disabled").value_or(0) != 0) {
      ++disabledCalendars;
    } else if (auto identifier = row.textFor("external_id")) {
      EXPECT_TRUE(accounts.count(*identifier)) << *identifier << " names no account";
      ++accountCalendars;
    } else {
      ++localCalendars;
    }
  }
  // Needs at least two enabled local calendars, one enabled account calendar and one disabled
  // calendar.
  EXPECT_GE(localCalendars, 2);
  EXPECT_GE(accountCalendars, 1);
  EXPECT_GE(disabledCalendars, 1);

  // The left outer join keeps events that have no recurrence, so count(*) counts every joined row
  // while count(Recurrence.ROWID) counts only the rows that have a rule.
  auto events = database->prepare(
      "select count(*) as events, count(Recurrence.ROWID) as rules"
      " from Event left outer join Recurrence on Event.ROWID = Recurrence.event_id");
  ASSERT_TRUE(events.statement);
  ASSERT_EQ(events.statement->step(), platform::SqliteStep::Row);
  EXPECT_GT(events.statement->integerFor("rules").value_or(0), 0);
  // More rows than rules means that at least one event does not recur.
  EXPECT_GT(events.statement->integerFor("events").value_or(0), events.statement->integerFor("rules").value_or(0));
}

}  // namespace
}  // namespace handset
