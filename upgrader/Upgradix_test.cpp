// Upgradix as the installer runs it: on a handset laid out by `handset init`, then changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/PlistFile.h"
#include "platform/TempDirectory.h"
#include "tests/fixtures/CalendarFixture.h"
#include "tests/fixtures/RunProcess.h"

namespace {

using platform::PlistValue;

// Joins the build directory named by the HUSHWELL_BUILD_DIR environment variable with a relative
// path, so built("upgrader/Upgradix") becomes "<build dir>/upgrader/Upgradix".
std::string built(const char* relative) { return std::string(std::getenv("HUSHWELL_BUILD_DIR")) + "/" + relative; }

// These paths are absolute on the handset; file() puts the temporary root in front, so Settings
// becomes "<root>/Applications/Hushwell.app/settings.plist".
constexpr const char* Settings = "/Applications/Hushwell.app/settings.plist";
constexpr const char* Schedules = "/Applications/Hushwell.app/configs/schedule.plist";
constexpr const char* Profiles = "/Applications/Hushwell.app/configs/profiles.plist";
constexpr const char* Calendars = "/Applications/Hushwell.app/configs/calendars.plist";
// The calendar database that replaceDatabase deletes and builds again.
constexpr const char* Database = "/private/var/mobile/Library/Calendar/Calendar.sqlitedb";

// Each test starts on a handset laid out by `handset init` in its own temporary directory, and
// runs the real Upgradix binary against it as a separate process.
class UpgradixTest : public ::testing::Test {
 public:
  void SetUp() override { freshHandset(); }
  // Removes the whole tree and runs init again; table-driven tests call this at the start of each
  // case so no case sees files left by the one before.
  void freshHandset() {
    std::filesystem::remove_all(root());
    auto init = fixtures::runProcess({built("handset/handset"), "init", root()});
    ASSERT_EQ(init.exitStatus, 0) << init.errors;
  }
  std::string root() const { return directory_.file("phone"); }
  std::string file(const std::string& handsetPath) const { return root() + handsetPath; }
  void upgrade() {
    // The tool gets no arguments; the handset root reaches it only through HUSHWELL_ROOT.
    auto outcome = fixtures::runProcess({built("upgrader/Upgradix")}, {.environment = {"HUSHWELL_ROOT=" + root()}});
    EXPECT_EQ(outcome.exitStatus, 0);
    // Both streams are joined so one check catches output on either.
    EXPECT_EQ(outcome.output + outcome.errors, "") << "prints nothing";
  }
  PlistValue read(const std::string& handsetPath) {
    // A file that is missing or unreadable becomes the string "unreadable", which never equals the
    // dictionaries the tests expect.
    return platform::readPlistDictionary(file(handsetPath)).value_or(PlistValue("unreadable"));
  }
  void write(const std::string& handsetPath, const PlistValue& value) {
    // Parent directories are created first, so files can also be placed in directories that init
    // did not make.
    ASSERT_TRUE(platform::makeDirectories(platform::parentDirectory(file(handsetPath))));
    ASSERT_TRUE(platform::writePlistAtomically(file(handsetPath), value));
  }
  // A missing file reads as "(none)", so a snapshot tells a file that was created apart from one
  // that was left alone.
  std::string raw(const std::string& handsetPath) { return platform::readFile(file(handsetPath)).value_or("(none)"); }
  // Every file the tool may write, as bytes.
  std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> files;
    // The Database file is not included, so snapshots compare only plist files.
    for (const char* path : {Settings, Schedules, Profiles, Calendars}) {
      files[path] = raw(path);
    }
    return files;
  }
  void replaceDatabase(const std::function<void(fixtures::CalendarFixture&)>& fill) {
    // The unlink must succeed, which checks that init made a database; the fixture then creates a
    // new one at the same path.
    ASSERT_EQ(::unlink(file(Database).c_str()), 0);
    fixtures::CalendarFixture fixture(file(Database));
    fill(fixture);
  }

 private:
  platform::TempDirectory directory_{"hushwell-upgradix"};
};

// Settings in the old single-file layout. Times are seconds after midnight, so 23 * 3600 = 82800
// is 23:00. "SomethingOld" is a key that no conversion carries.
PlistValue oldLayoutSettings() {
  PlistValue old = PlistValue::dictionary();
  old.set("WeekdayQuiteStartTime", 23 * 3600);
  old.set("WeekdayQuiteEndTime", 6 * 3600);
  old.set("WeekdayNightEnabled", true);
  old.set("WeekendQuiteStartTime", 1 * 3600);
  old.set("WeekendQuiteEndTime", 10 * 3600);
  old.set("WeekendNightEnabled", false);
  old.set("CalSyncEnabled", false);
  old.set("CallEnabled", true);
  old.set("VibrateEnabled", true);
  old.set("VoiceMailenabled", false);
  old.set("NewMailEnabled", true);
  old.set("CalAlertEnabled", false);
  old.set("SmsAlertEnabled", true);
  old.set("LockUnLockSoundEnabled", false);
  old.set("KeyboardSoundEnabled", true);
  old.set("SomethingOld", "dropped");
  return old;
}

TEST_F(UpgradixTest, ConvertsTheOldLayoutAndASecondRunChangesNothing) {
  write(Settings, oldLayoutSettings());
  upgrade();

  // Only three keys are expected. AppEnabled and AutomaticEnabled take true, and CalSyncEnabled
  // keeps its old false; the quiet hours, the switches and "SomethingOld" are all gone.
  PlistValue expectedSettings = PlistValue::dictionary();
  expectedSettings.set("AppEnabled", true);
  expectedSettings.set("AutomaticEnabled", true);
  expectedSettings.set("CalSyncEnabled", false);
  EXPECT_EQ(read(Settings), expectedSettings);

  PlistValue schedules = read(Schedules);
  // Weekday quiet hours go to schedule "1" and weekend quiet hours to "2", each with its own
  // Enabled flag.
  EXPECT_EQ(schedules.find("1")->integerFor("StartTime"), 23 * 3600);
  EXPECT_EQ(schedules.find("1")->integerFor("EndTime"), 6 * 3600);
  EXPECT_EQ(schedules.find("1")->booleanFor("Enabled"), true);
  EXPECT_EQ(schedules.find("2")->integerFor("StartTime"), 1 * 3600);
  EXPECT_EQ(schedules.find("2")->integerFor("EndTime"), 10 * 3600);
  EXPECT_EQ(schedules.find("2")->booleanFor("Enabled"), false);

  PlistValue silent = *read(Profiles).find("1");
  for (const char* key : {"CallEnabled", "VibrateEnabled", "VoiceMailenabled", "NewMailEnabled", "CalAlertEnabled",
                          "SmsAlertEnabled", "LockUnLockSoundEnabled", "KeyboardSoundEnabled"}) {
    ASSERT_NE(silent.find(key), nullptr) << key;
    // Each sound switch must arrive in the silent profile with its old value and its old kind.
    EXPECT_EQ(*silent.find(key), *oldLayoutSettings().find(key)) << key;
  }
  EXPECT_EQ(silent.stringFor("Name"), "Silent") << "the rest of the profile stays";

  // The second run must leave every file byte for byte as the first run wrote it.
  auto first = snapshot();
  upgrade();
  EXPECT_EQ(snapshot(), first);
}

// The installer runs the tool with more rights than the app has; the files it replaces stay the
// handset user's.
TEST_F(UpgradixTest, RewrittenFilesKeepTheirOwner) {
  // Changing a file's owner to another user is refused without root, so the test is skipped
  // instead of failing.
  if (::geteuid() != 0) {
    GTEST_SKIP() << "giving files to another user needs root";
  }
  write(Settings, oldLayoutSettings());
  auto before = snapshot();
  for (const char* path : {Settings, Schedules, Profiles, Calendars}) {
    // The files are given to user and group 501 before the run, so any rewrite that loses the
    // owner shows up below.
    ASSERT_EQ(::chown(file(path).c_str(), 501, 501), 0) << path;
  }
  upgrade();
  for (const char* path : {Settings, Schedules, Profiles, Calendars}) {
    auto owner = platform::ownerOf(file(path));
    ASSERT_TRUE(owner.has_value()) << path;
    EXPECT_EQ(owner->user, 501u) << path;
    EXPECT_EQ(owner->group, 501u) << path;
  }
  // Without this check the ownership test would also pass if the tool had not rewritten the files
  // at all.
  EXPECT_NE(snapshot(), before) << "the files were rewritten";
}

// Settings are not in the old layout here, so only the earlier installation's files in the data
// directory supply values, and the profiles must stay exactly as init made them.
TEST_F(UpgradixTest, CurrentLayoutTakesOnlyTheEarlierInstallationsValues) {
  PlistValue profilesBefore = read(Profiles);
  PlistValue earlierSettings = PlistValue::dictionary();
  earlierSettings.set("AutomaticEnabled", true);
  earlierSettings.set("CalSyncEnabled", "yes");  // of the wrong kind: not carried
  write("/private/var/mobile/Library/Hushwell/settings.plist", earlierSettings);
  PlistValue earlierEntry = PlistValue::dictionary();
  earlierEntry.set("Enabled", false);
  earlierEntry.set("StartTime", 21 * 3600);
  PlistValue earlierSchedules = PlistValue::dictionary();
  // The earlier entry "2" has no EndTime, so only Enabled and StartTime can be carried.
  earlierSchedules.set("2", earlierEntry);
  write("/private/var/mobile/Library/Hushwell/schedule.plist", earlierSchedules);
  PlistValue settingsBefore = read(Settings);

  upgrade();
  PlistValue settings = read(Settings);
  EXPECT_EQ(settings.booleanFor("AutomaticEnabled"), true);
  // A missing CalSyncEnabled counts as false on both sides, so the check holds whether or not init
  // wrote the key.
  EXPECT_EQ(
      settings.find("CalSyncEnabled") == nullptr ? PlistValue(false) : *settings.find("CalSyncEnabled"),
      settingsBefore.find("CalSyncEnabled") == nullptr ? PlistValue(false) : *settingsBefore.find("CalSyncEnabled"));
  EXPECT_EQ(read(Schedules).find("2")->integerFor("StartTime"), 21 * 3600);
  EXPECT_EQ(read(Schedules).find("2")->booleanFor("Enabled"), false);
  EXPECT_EQ(read(Profiles), profilesBefore);
}

TEST_F(UpgradixTest, FillsAnEmptyCalendarListFromEnabledStores) {
  replaceDatabase([](fixtures::CalendarFixture& db) {
    auto local = db.addStore("Default");  // row 1
    auto account = db.addStore("Work", "4F2A-ACCOUNT");
    auto disabled = db.addStore("Old", "OLD", 1);
    auto nullFlag = db.addStore("Unknown", "NULLFLAG", std::nullopt);
    db.addCalendar(local, "Calendar");  // row 1: never listed
    db.addCalendar(local, "Home");      // row 2
    db.addCalendar(account, "Team");    // row 3
    db.addCalendar(disabled, "Gone");   // row 4
    db.addCalendar(nullFlag, "Maybe");  // row 5: a NULL flag is not 0
  });
  upgrade();
  PlistValue calendars = read(Calendars);
  // Only rows 2 and 3 are listed: row 1 is excluded by name, and rows 4 and 5 belong to stores
  // with the flag set or NULL.
  ASSERT_EQ(calendars.size(), 2u);
  // Entries are expected in row order.
  EXPECT_EQ(calendars.entries()[0].first, "2");
  // The local store has no identifier, so its entry holds an empty string.
  EXPECT_EQ(*calendars.find("2"), ([] {
    PlistValue entry = PlistValue::dictionary();
    entry.set("identifier", "");
    return entry;
  })());
  EXPECT_EQ(calendars.find("3")->stringFor("identifier"), "4F2A-ACCOUNT");
  // No other fields are written next to the identifier.
  EXPECT_EQ(calendars.find("3")->size(), 1u) << "only the identifier is written";
}

TEST_F(UpgradixTest, LeavesCalendarListsAloneWhenItMust) {
  struct Case {
    const char* name;
    std::function<void(UpgradixTest&)> arrange;
  } cases[] = {
      {"a list with an entry",
       [](UpgradixTest& t) {
         PlistValue one = PlistValue::dictionary();
         one.set("7", PlistValue::dictionary());
         t.write(Calendars, one);
       }},
      {"no calendars file", [](UpgradixTest& t) { ASSERT_EQ(::unlink(t.file(Calendars).c_str()), 0); }},
      {"a database that cannot be opened",
       [](UpgradixTest& t) { ASSERT_TRUE(platform::writeFileInPlace(t.file(Database), "not a database")); }},
      {"a garbage calendars file",
       [](UpgradixTest& t) { ASSERT_TRUE(platform::writeFileInPlace(t.file(Calendars), "<plist><dict><key>")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshHandset();
    c.arrange(*this);
    // The file's bytes before the run, or "(none)" when it is missing; so the case with no
    // calendars file also checks that the tool creates none.
    std::string before = raw(Calendars);
    upgrade();
    EXPECT_EQ(raw(Calendars), before);
  }
}

TEST_F(UpgradixTest, BadFilesLoseNothingReadableAndGetNothingInvalid) {
  PlistValue old = oldLayoutSettings();
  old.set("WeekdayQuiteStartTime", "eleven");  // wrong kind: not carried
  write(Settings, old);
  // The length is given because the text starts with a NUL byte; without it the constructor would
  // stop at that byte and make an empty string.
  const std::string garbage("\x00\x01garbage", 9);
  ASSERT_TRUE(platform::writeFileInPlace(file(Profiles), garbage));
  // The start time init installed, recorded so the test can check that the bad value did not
  // replace it.
  auto installedStart = read(Schedules).find("1")->integerFor("StartTime");
  ASSERT_TRUE(installedStart.has_value());
  ASSERT_TRUE(platform::makeDirectories(file("/private/var/mobile/Library/Hushwell")));
  // The earlier schedule file cannot be parsed, so it must add nothing.
  ASSERT_TRUE(platform::writeFileInPlace(file("/private/var/mobile/Library/Hushwell/schedule.plist"), "bplist00"));
  upgrade();
  EXPECT_EQ(raw(Profiles), garbage) << "unreadable, so not written";
  PlistValue schedules = read(Schedules);
  // "eleven" is not an integer, so it is not carried and the installed start time remains.
  EXPECT_EQ(schedules.find("1")->integerFor("StartTime"), installedStart) << "a text is no time of day";
  EXPECT_EQ(schedules.find("1")->integerFor("EndTime"), 6 * 3600);
  // The readable keys are still converted, although another file is garbage.
  EXPECT_EQ(read(Settings).booleanFor("CalSyncEnabled"), false);
}

// Older releases sometimes stored switches as the integers 0 and 1. Each is carried as the
// boolean it means, from the old layout and from an earlier installation's settings alike: the
// default in its place would turn a switch the owner had turned off back on.
TEST_F(UpgradixTest, SwitchesStoredAsIntegersKeepTheirMeaning) {
  struct Case {
    const char* name;
    bool oldLayout;
    PlistValue stored;
    bool expected;
  };
  const Case cases[] = {
      {"old layout, 0", true, PlistValue(0), false},
      {"old layout, 1", true, PlistValue(1), true},
      {"earlier installation, 0", false, PlistValue(0), false},
      {"earlier installation, 1", false, PlistValue(1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshHandset();
    // The old-layout case puts the integer into settings.plist; the other case puts it into the
    // earlier installation's settings file.
    if (c.oldLayout) {
      PlistValue old = oldLayoutSettings();
      old.set("CalSyncEnabled", c.stored);
      write(Settings, old);
    } else {
      PlistValue earlier = PlistValue::dictionary();
      earlier.set("CalSyncEnabled", c.stored);
      // AutomaticEnabled is carried only from the earlier installation, so only that case stores
      // it as an integer too.
      earlier.set("AutomaticEnabled", c.stored);
      write("/private/var/mobile/Library/Hushwell/settings.plist", earlier);
    }
    upgrade();
    PlistValue settings = read(Settings);
    ASSERT_NE(settings.find("CalSyncEnabled"), nullptr);
    // PlistValue(false) is a boolean, so an integer 0 left in the file would not compare equal to
    // it.
    EXPECT_EQ(*settings.find("CalSyncEnabled"), PlistValue(c.expected)) << "stored as a boolean";
    if (!c.oldLayout) {
      EXPECT_EQ(*settings.find("AutomaticEnabled"), PlistValue(c.expected));
    }
  }
}

}  // namespace
