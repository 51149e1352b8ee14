/*
 * Checks the profile store on a simulated handset. SetUp writes profiles 2 "Meeting" and 5
 * "Cinema" into the profiles file beside the profile 1 already there, and empties the schedule
 * file. Each test drives Profile's static methods and then reads back three things: the file's
 * bytes, the rows built for the screens, and the interprocess posts the handset records.
 */
#include "app/model/Profile.h"

#include <functional>

#include <gtest/gtest.h>

#include "app/model/CalenderSchedule.h"
#include "app/model/ManualSchedule.h"
#include "app/model/Model.h"
#include "app/model/Schedule.h"
#include "shared/Paths.h"
#include "tests/support/app/RecordsTestHandset.h"

namespace {

using platform::PlistValue;

class ProfileTest : public ::testing::Test {
 protected:
  // A failed assertion in SetUp ends the test before its body runs.
  void SetUp() override {
    ASSERT_TRUE(handset.isReady());
    PlistValue profiles = handset.read(ProfilesFilePath);
    profiles.set("2", named("Meeting"));
    profiles.set("5", named("Cinema"));
    handset.write(ProfilesFilePath, profiles);
    // Schedules use profile 1 only.
    handset.write(ScheduleFilePath, PlistValue::dictionary());
  }
  // Each seeded profile has a name, its ringer off and vibration on.
  static PlistValue named(const std::string& name) {
    PlistValue profile = PlistValue::dictionary();
    profile.set("Name", name);
    profile.set("CallEnabled", false);
    profile.set("VibrateEnabled", true);
    return profile;
  }
  // A missing id comes back as the string "absent", so comparisons on its fields fail rather than
  // crash.
  PlistValue stored(int id) {
    PlistValue file = handset.read(ProfilesFilePath);
    const PlistValue* entry = file.find(std::to_string(id));
    return entry != nullptr ? *entry : PlistValue("absent");
  }

  RecordsTestHandset handset;
};

TEST_F(ProfileTest, NewProfileTakesTheNextIdAndStartsSilentWithoutName) {
  // Read first, so the two switches CreateNewProfile leaves alone can be compared with the silent
  // profile.
  PlistValue silent = stored(1);
  // Kept so the test can show that edits to an uncommitted profile never reach the file.
  std::string before = handset.bytes(ProfilesFilePath);
  std::shared_ptr<Profile> profile = Profile::CreateNewProfile();
  // The listed ids are 1, 2 and 5, so the new id is 5 + 1.
  EXPECT_EQ(profile->GetProfileId(), 6);
  EXPECT_TRUE(profile->IsNotCommited());
  EXPECT_EQ(profile->Name(), "");
  for (const char* key : {"CallEnabled", "VibrateEnabled", "VoiceMailenabled", "NewMailEnabled", "CalAlertEnabled",
                          "SmsAlertEnabled", "LockUnLockSoundEnabled", "KeyboardSoundEnabled"}) {
    EXPECT_EQ(profile->GetValue(key), PlistValue(false)) << key;
  }
  // These two are not among the eight switched off, so they match the silent profile's values, or
  // are missing when it lacks them.
  for (const char* key : {"PushNotificationEnabled", "SentMailEnabled"}) {
    EXPECT_EQ(profile->GetValue(key), silent.find(key) ? std::optional<PlistValue>(*silent.find(key)) : std::nullopt)
        << key << " as the silent profile has it";
  }
  // An uncommitted profile only stores.
  profile->SetBoolValue("CallEnabled", true);
  profile->SetValue("Name", PlistValue("Night"));
  EXPECT_EQ(handset.bytes(ProfilesFilePath), before);

  // Three cells, for profiles 1, 2 and 5. The reference sees SaveProfile and DeleteProfile change
  // the section in place.
  SectionList& rows = Profile::GetProfileDataSource();
  ASSERT_EQ(rows.at(0)->cells.size(), 3u);
  Profile::SaveProfile(profile);
  // Values set while uncommitted reach the file with the save.
  EXPECT_EQ(stored(6).stringFor("Name"), "Night");
  EXPECT_EQ(stored(6).booleanFor("CallEnabled"), true);
  EXPECT_EQ(rows.at(0)->cells.size(), 4u) << "the profiles screen lists it";
  EXPECT_EQ(rows.at(0)->cells.back()->title, "Night");
  EXPECT_TRUE(handset.busNames().empty()) << "nothing uses a new profile yet";

  Profile::DeleteProfile(profile);
  EXPECT_FALSE(handset.read(ProfilesFilePath).contains("6"));
  EXPECT_EQ(rows.at(0)->cells.size(), 3u);
  // After the delete the highest listed id is 5 again, so 6 is handed out once more.
  EXPECT_EQ(Profile::CreateNewProfile()->GetProfileId(), 6) << "the freed id is taken again";
  EXPECT_TRUE(handset.busNames().empty());
}

TEST_F(ProfileTest, CommittedSwitchIsWrittenThenAnnounced) {
  struct Case {
    const char* key;
    bool value;
    std::vector<std::string> posted;
  };
  const Case cases[] = {
      {"CallEnabled", true, {"com.brindlewerk.profilechanged", "com.brindlewerk.ringerOn"}},
      {"CallEnabled", false, {"com.brindlewerk.profilechanged", "com.brindlewerk.ringerOff"}},
      {"VibrateEnabled", false, {"com.brindlewerk.profilechanged", "com.brindlewerk.vibrateOff"}},
      {"VibrateEnabled", true, {"com.brindlewerk.profilechanged", "com.brindlewerk.vibrateOn"}},
      {"KeyboardSoundEnabled", true, {"com.brindlewerk.profilechanged"}},
  };
  std::shared_ptr<Profile> profile = Profile::ProfileWithId(2);
  ASSERT_NE(profile, nullptr);
  // While watched, each recorded post carries the file's bytes at the moment it was posted.
  handset.watch(ProfilesFilePath);
  for (const Case& change : cases) {
    SCOPED_TRACE(change.key);
    profile->SetBoolValue(change.key, change.value);
    EXPECT_EQ(stored(2).booleanFor(change.key), change.value);
    std::vector<std::string> names;
    for (const RecordedPost& post : handset.posts()) {
      names.push_back(post.name);
      // Equal bytes prove that the file was written before each post went out.
      EXPECT_EQ(post.watchedFile, handset.bytes(ProfilesFilePath)) << "written before " << post.name;
    }
    EXPECT_EQ(names, change.posted);
    EXPECT_EQ(handset.busNames(), change.posted);
  }
  // A rename is written through SetValue, which never posts.
  profile->SetValue("Name", PlistValue("Meetings"));
  EXPECT_EQ(stored(2).stringFor("Name"), "Meetings");
  EXPECT_TRUE(handset.busNames().empty()) << "a rename is not announced";
}

TEST_F(ProfileTest, NamesAreUniqueWithoutRegardToCase) {
  struct Case {
    int profile;
    const char* newName;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {2, "CINEMA", "Profile with same name already exists, please enter different name"},
      {2, "silent", "Profile with same name already exists, please enter different name"},
      {2, "MEETING", std::nullopt},
      {2, "Theatre", std::nullopt},
      {2, "", "Cannot Save an empty name"},
  };
  for (const Case& rename : cases) {
    EXPECT_EQ(Profile::ProfileWithId(rename.profile)->RenameRefusal(rename.newName), rename.refusal) << rename.newName;
  }
  EXPECT_TRUE(Profile::IsNameDuplicate("mEeTiNg"));
  EXPECT_FALSE(Profile::IsNameDuplicate("Theatre"));
  // The fresh profile is not listed, so "cinema" clashes with profile 5.
  std::shared_ptr<Profile> fresh = Profile::CreateNewProfile();
  fresh->SetValue("Name", PlistValue("cinema"));
  EXPECT_TRUE(Profile::IsProfileNameDuplicate(*fresh));
  // Profile 5 is skipped when compared with itself, so its own name is no clash.
  EXPECT_FALSE(Profile::IsProfileNameDuplicate(*Profile::ProfileWithId(5)));
}

TEST_F(ProfileTest, ProfileInUseCannotBeDeleted) {
  struct Case {
    const char* user;
    std::function<void(const std::shared_ptr<Profile>&)> use;
  };
  const Case cases[] = {
      {"a schedule",
       [](const std::shared_ptr<Profile>& profile) {
         std::shared_ptr<Schedule> schedule = Schedule::CreateNewSchedule();
         schedule->SetValue("Name", PlistValue("Uses it"));
         schedule->SetProfile(profile);
         Schedule::SaveNewSchedule(schedule);
       }},
      {"the calendar mode",
       [](const std::shared_ptr<Profile>& profile) { CalenderSchedule::Schedule()->SetProfile(profile); }},
      {"the manual mode",
       [](const std::shared_ptr<Profile>& profile) { ManualSchedule::Schedule()->SetProfile(profile); }},
  };
  for (const Case& example : cases) {
    SCOPED_TRACE(example.user);
    // Each pass saves a new profile with the next id, which must be deletable until one of the
    // three users takes it.
    std::shared_ptr<Profile> profile = Profile::CreateNewProfile();
    profile->SetValue("Name", PlistValue(std::string("For ") + example.user));
    Profile::SaveProfile(profile);
    EXPECT_TRUE(profile->CanBeDeleted());
    example.use(profile);
    EXPECT_FALSE(profile->CanBeDeleted());
  }
  // None of the loop's users chose profile 5, and SetUp left no schedules, so it stays deletable.
  EXPECT_TRUE(Profile::ProfileWithId(5)->CanBeDeleted());
}

TEST_F(ProfileTest, CurrentProfileNameComesFromTheDaemon) {
  struct Case {
    std::optional<int> current;
    const char* name;
  };
  // No value and 0 both give the default profile, and 9 names no profile, so all three show
  // "None".
  const Case cases[] = {{std::nullopt, "None"}, {0, "None"}, {5, "Cinema"}, {9, "None"}};
  for (const Case& example : cases) {
    PlistValue state = PlistValue::dictionary();
    if (example.current) {
      state.set("CurrentProfile", *example.current);
    }
    handset.write(DaemonSettingsFilePath, state);
    // Makes the model read the daemon file just written before the name is asked for.
    Model::GetModel().RefreshDaemonDictionary();
    EXPECT_EQ(Profile::GetCurrentProfileName(), example.name);
  }
}

TEST_F(ProfileTest, EditorHasTheNameThenTheTenSwitches) {
  const SectionList& editor = Profile::ProfileWithId(2)->ViewDataSource();
  ASSERT_EQ(editor.size(), 2u);
  EXPECT_EQ(editor[0]->cells.at(0)->kind, "ProfileNameCell");
  std::vector<std::string> keys;
  for (const CellPointer& cell : editor[1]->cells) {
    keys.push_back(cell->key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"CallEnabled", "VibrateEnabled", "VoiceMailenabled", "NewMailEnabled",
                                            "CalAlertEnabled", "SmsAlertEnabled", "LockUnLockSoundEnabled",
                                            "KeyboardSoundEnabled", "PushNotificationEnabled", "SentMailEnabled"}));
  // The same address shows that the editor rows were built once, on the one object ProfileWithId
  // keeps for id 2.
  EXPECT_EQ(&Profile::ProfileWithId(2)->ViewDataSource(), &editor) << "built once";
}

TEST_F(ProfileTest, UnreadableProfilesFileIsNeverOverwritten) {
  // These bytes are not a property list, so the file reads as none and is marked as not to be
  // written.
  const std::string garbage = "bplist00 and then nothing";
  handset.writeBytes(ProfilesFilePath, garbage);
  EXPECT_TRUE(Profile::GetProfileArray().empty());
  std::shared_ptr<Profile> profile = Profile::CreateNewProfile();
  // Nothing is listed, so the first id is 1.
  EXPECT_EQ(profile->GetProfileId(), 1);
  profile->SetValue("Name", PlistValue("New"));
  Profile::SaveProfile(profile);
  profile->SetBoolValue("CallEnabled", true);
  // Neither the save nor the committed switch changed the unreadable file.
  EXPECT_EQ(handset.bytes(ProfilesFilePath), garbage);
}

}  // namespace
