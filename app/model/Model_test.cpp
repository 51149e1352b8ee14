/*
 * Tests Model on a test handset. The tests cover which notifications each switch sends, that the
 * settings file holds the change before any notification goes out, and which setters post nothing.
 * They also cover the typed getters' defaults, taking over the daemon's manual state at start,
 * passing daemon notifications into the app, missing, empty and unreadable settings, and keeping
 * changes other programs made meanwhile. Finally they check that the file is replaced as a whole,
 * so that a process dying midway leaves the old file.
 */
#include "app/model/Model.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "shared/Paths.h"
#include "tests/support/app/RecordsTestHandset.h"

namespace {

using platform::PlistValue;

// Each test gets a fresh handset; settings() reads what the file holds now, not the model's
// memory.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(handset.isReady()); }

  PlistValue settings() { return handset.read(SettingsFilePath); }

  RecordsTestHandset handset;
};

// Keys are matched without regard to case, so "AUTOMATICENABLED" posts like "AutomaticEnabled". A
// key the model does not know, such as DisableStatusIcon, is stored and posts nothing.
TEST_F(ModelTest, EachSwitchIsWrittenBeforeItsNotificationsGoOut) {
  struct Case {
    const char* key;
    bool value;
    std::vector<std::string> systemWide;
    std::vector<std::string> inApp;
  };
  const Case cases[] = {
      {"AutomaticEnabled", true, {"com.brindlewerk.runhushwelld"}, {"automaticvaluechanged"}},
      {"AUTOMATICENABLED", false, {"com.brindlewerk.runhushwelld"}, {"automaticvaluechanged"}},
      // Switching manual mode on tells only the screens; its end-time rows tell the daemon.
      {"isManual", true, {}, {"com.brindlewerk.ManualSwitchedOn"}},
      {"isManual", false, {"com.brindlewerk.ManualSwitchedOff"}, {}},
      {"CalSyncEnabled", true, {"com.brindlewerk.schedulechanged"}, {}},
      {"DisableStatusIcon", true, {}, {}},
  };
  Model& model = Model::GetModel();
  // Watching starts here, and the two reads empty any earlier names, so each case sees only what
  // its own change sent.
  handset.watch(SettingsFilePath);
  (void)handset.busNames();
  (void)handset.inAppNames();
  for (const Case& change : cases) {
    SCOPED_TRACE(std::string(change.key) + (change.value ? " on" : " off"));
    model.SetBoolValue(change.key, change.value);
    // The value sits under the key as given, in its own letter case.
    EXPECT_EQ(settings().booleanFor(change.key), change.value);
    std::vector<RecordedPost> posts = handset.posts();
    std::vector<std::string> names;
    for (const RecordedPost& post : posts) {
      names.push_back(post.name);
      // Each post's snapshot must already hold the key exactly as given.
      EXPECT_NE(post.watchedFile.find("<key>" + std::string(change.key) + "</key>"), std::string::npos)
          << "written before " << post.name;
    }
    // The posts recorded with snapshots and the names seen on the bus must agree.
    EXPECT_EQ(names, change.systemWide);
    EXPECT_EQ(handset.busNames(), change.systemWide);
    EXPECT_EQ(handset.inAppNames(), change.inApp);
  }
}

// Only SetBoolValue posts. The integer setter, SetValue and the silent bool setter write and stay
// quiet. SetValue with no value removes the key, while AppEnabled from the sample settings stays.
TEST_F(ModelTest, OtherSettersWriteAndPostNothing) {
  Model& model = Model::GetModel();
  model.SetIntegerValue("ManualModeProfile", 2);
  model.SetValue("DateUntilManualModeIsApplicable", PlistValue(platform::PlistDate{800000000}));
  model.SetBoolValueWithoutNotification("AutomaticEnabled", true);
  EXPECT_EQ(settings().integerFor("ManualModeProfile"), 2);
  EXPECT_EQ(settings().dateFor("DateUntilManualModeIsApplicable"), platform::PlistDate{800000000});
  EXPECT_EQ(settings().booleanFor("AutomaticEnabled"), true);
  model.SetValue("DateUntilManualModeIsApplicable", std::nullopt);
  EXPECT_FALSE(settings().contains("DateUntilManualModeIsApplicable"));
  EXPECT_EQ(settings().booleanFor("AppEnabled"), true) << "the rest of the file stays";
  EXPECT_TRUE(handset.postedNames().empty());
  EXPECT_TRUE(handset.inAppNames().empty());
}

// Missing keys give "", 0 and false. A bool is not an array. Numbers and bools convert both ways:
// 7 reads as true, and true reads as 1.
TEST_F(ModelTest, TypedGettersGiveTheirDefaultsAndReadNumbersBothWays) {
  Model& model = Model::GetModel();
  EXPECT_EQ(model.GetStringValue("NoSuchKey"), "");
  EXPECT_EQ(model.GetIntegerValue("NoSuchKey"), 0);
  EXPECT_FALSE(model.GetBoolValue("NoSuchKey"));
  EXPECT_FALSE(model.GetArray("AppEnabled").has_value());
  model.SetIntegerValue("Count", 7);
  EXPECT_TRUE(model.GetBoolValue("Count"));
  model.SetBoolValueWithoutNotification("Flag", true);
  EXPECT_EQ(model.GetIntegerValue("Flag"), 1);
}

// The settings claim manual mode is on until a date, while the daemon says it is off and holds no
// date. Starting copies the daemon's state: isManual becomes false and the date key is removed.
// Nothing is posted.
TEST_F(ModelTest, StartTakesOverTheDaemonsManualStateWithoutTellingAnyone) {
  PlistValue stored = settings();
  stored.set("isManual", true);
  stored.set("DateUntilManualModeIsApplicable", PlistValue(platform::PlistDate{800000000}));
  handset.write(SettingsFilePath, stored);
  PlistValue daemon = PlistValue::dictionary();
  daemon.set("isManual", false);
  daemon.set("CurrentProfile", 1);
  handset.write(DaemonSettingsFilePath, daemon);

  Model& model = Model::GetModel();
  EXPECT_EQ(settings().booleanFor("isManual"), false);
  EXPECT_FALSE(settings().contains("DateUntilManualModeIsApplicable"));
  EXPECT_EQ(model.GetValueFromDaemon("CurrentProfile")->asInteger(), 1);
  EXPECT_TRUE(handset.busNames().empty());
  EXPECT_TRUE(handset.inAppNames().empty());

  // The daemon's copy is a snapshot until it is refreshed.
  daemon.set("ByPassSilentSwitchStatus", true);
  handset.write(DaemonSettingsFilePath, daemon);
  EXPECT_FALSE(model.GetBoolValueFromDaemon("ByPassSilentSwitchStatus"));
  model.RefreshDaemonDictionary();
  EXPECT_TRUE(model.GetBoolValueFromDaemon("ByPassSilentSwitchStatus"));
}

// The status name in capitals still matches, and the unknown name is dropped. The three known
// names arrive inside the app, each with the model as sender.
TEST_F(ModelTest, DaemonNotificationsArePassedOnInsideTheApp) {
  Model& model = Model::GetModel();
  handset.postFromOutside("COM.BRINDLEWERK.STATUSCHANGED");
  handset.postFromOutside("com.brindlewerk.somethingElse");
  handset.postFromOutside("com.brindlewerk.ByPassSilentSwitchFixDone");
  handset.postFromOutside("com.brindlewerk.ActiveScheduleChanged");
  ASSERT_TRUE(handset.waitForInApp(3));
  std::vector<const void*> senders = handset.inAppSenders();
  EXPECT_EQ(handset.inAppNames(),
            (std::vector<std::string>{"appstatuschanged", "com.brindlewerk.ByPassSilentSwitchFixDone",
                                      "com.brindlewerk.ActiveScheduleChanged"}));
  EXPECT_EQ(senders, (std::vector<const void*>{&model, &model, &model}));
}

// With no settings file, initialize stops before the manual sync, so nothing is written. The first
// change makes a file holding only that key.
TEST_F(ModelTest, MissingSettingsShowDefaultsAndTheFirstChangeCreatesThem) {
  std::filesystem::remove(handset.file(SettingsFilePath));
  Model& model = Model::GetModel();
  EXPECT_FALSE(model.GetBoolValue("AutomaticEnabled"));
  EXPECT_FALSE(platform::fileExists(handset.file(SettingsFilePath))) << "starting writes nothing";
  model.SetBoolValue("AutomaticEnabled", true);
  PlistValue expected = PlistValue::dictionary();
  expected.set("AutomaticEnabled", true);
  EXPECT_EQ(settings(), expected);
}

// Unreadable settings read as empty and are never written, yet the change lives in memory and its
// notification still goes out.
TEST_F(ModelTest, UnreadableSettingsShowDefaultsAndAreNeverOverwritten) {
  const std::string garbage = "<?xml version=\"1.0\"?><plist><dict><key>AppEnabled</key><tr";
  handset.writeBytes(SettingsFilePath, garbage);
  Model& model = Model::GetModel();
  EXPECT_FALSE(model.GetBoolValue("AppEnabled"));
  model.SetBoolValue("AutomaticEnabled", true);
  EXPECT_TRUE(model.GetBoolValue("AutomaticEnabled")) << "the change holds while the app runs";
  EXPECT_EQ(handset.bytes(SettingsFilePath), garbage);
  EXPECT_EQ(handset.postedNames(), std::vector<std::string>{"com.brindlewerk.runhushwelld"});
}

// hushwellctl switches manual mode on by writing the settings while the app runs; the app's
// next change, written as a whole file, used to put the app's old values back over it.
TEST_F(ModelTest, AChangeMadeMeanwhileByAnotherProgramSurvivesTheAppsNextChange) {
  // The model is made before the outside write. Each later change first takes up the file,
  // isManual true and ManualModeProfile 3, and then lays its own unwritten keys over it.
  Model& model = Model::GetModel();
  ASSERT_FALSE(model.GetBoolValue("AutomaticEnabled"));
  PlistValue outside = settings();
  outside.set("isManual", true);
  outside.set("ManualModeProfile", 3);
  handset.write(SettingsFilePath, outside);

  model.SetBoolValue("AutomaticEnabled", true);
  model.SetIntegerValue("CalendarProfile", 2);
  PlistValue written = settings();
  EXPECT_EQ(written.booleanFor("isManual"), true);
  EXPECT_EQ(written.integerFor("ManualModeProfile"), 3);
  EXPECT_EQ(written.booleanFor("AutomaticEnabled"), true);
  EXPECT_EQ(written.integerFor("CalendarProfile"), 2);
  EXPECT_EQ(model.GetIntegerValue("ManualModeProfile"), 3) << "the app shows what it took up";

  // Something unreadable left there meanwhile is not written over.
  const std::string garbage = "<?xml version=\"1.0\"?><plist><dict><key>isManual</key><tr";
  // The take-up finds the file unreadable and stops all writes, so the bytes stay as they are.
  handset.writeBytes(SettingsFilePath, garbage);
  model.SetBoolValue("CalSyncEnabled", true);
  EXPECT_EQ(handset.bytes(SettingsFilePath), garbage);
}

// An empty file counts as missing, so the first change writes a new one.
TEST_F(ModelTest, EmptySettingsFileIsTakenAsMissing) {
  handset.writeBytes(SettingsFilePath, "");
  Model::GetModel().SetBoolValue("CalSyncEnabled", true);
  EXPECT_EQ(settings().booleanFor("CalSyncEnabled"), true);
}

// The settings used to be rewritten where they stood: a reader holding the old file (or a crash
// midway) saw them change under it. They are replaced as a whole now.
TEST_F(ModelTest, SettingsAreReplacedAsAWholeNotRewrittenInPlace) {
  // A hard link keeps the old file. Replacing the file leaves the link's bytes alone, while
  // writing in place would change them.
  std::string link = handset.file(SettingsFilePath) + ".before";
  std::filesystem::create_hard_link(handset.file(SettingsFilePath), link);
  std::string before = handset.bytes(SettingsFilePath);
  Model::GetModel().SetBoolValue("AutomaticEnabled", true);
  EXPECT_EQ(platform::readFile(link), before) << "the old file was not written into";
  EXPECT_EQ(settings().booleanFor("AutomaticEnabled"), true);
}

// Exits with status 0 at the Written step, so a zero status shows the hook ran before the
// replacement.
void exitAtWritten(platform::AtomicWriteStep step) {
  if (step == platform::AtomicWriteStep::Written) {
    ::_exit(0);
  }
}

// Forks so the child's exit does not end the test. The child exits with 1 only if the write ran to
// the end without the hook.
TEST_F(ModelTest, DeathMidWriteLeavesTheOldSettings) {
  Model& model = Model::GetModel();
  std::string before = handset.bytes(SettingsFilePath);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::setAtomicWriteFaultHook(exitAtWritten);
    model.SetBoolValueWithoutNotification("AutomaticEnabled", true);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write was stopped midway";
  EXPECT_EQ(handset.bytes(SettingsFilePath), before);
}

// When the directory cannot be written, a replacement cannot be made there, so the file is
// rewritten in place. The test is skipped for a user who can still write into the directory.
TEST_F(ModelTest, SettingsInADirectoryTheAppMayNotWriteAreRewrittenInPlace) {
  Model& model = Model::GetModel();
  std::string directory = platform::parentDirectory(handset.file(SettingsFilePath));
  std::filesystem::permissions(
      directory,
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
      std::filesystem::perm_options::remove);
  // Checks whether removing the write bits really blocks this user.
  bool isWritable = ::access(directory.c_str(), W_OK) == 0;
  if (isWritable) {
    std::filesystem::permissions(directory, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    GTEST_SKIP() << "this user writes into any directory";
  }
  model.SetBoolValue("AutomaticEnabled", true);
  std::filesystem::permissions(directory, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  EXPECT_EQ(settings().booleanFor("AutomaticEnabled"), true);
}

}  // namespace
