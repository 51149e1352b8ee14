// Creating, renaming, switching and deleting profiles by keys, on the file and the bus.

#include "app/screens/ProfileViewController.h"

#include <functional>

#include <gtest/gtest.h>

#include "app/model/Profile.h"
#include "app/screens/ProfileAddController.h"
#include "app/screens/TextFieldController.h"
#include "platform/FileSystem.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/HeadlessDriver.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/support/app/ScreensTestHandset.h"

namespace {

using platform::PlistValue;
using ui::KeyPress;

// Used as the handset's setup step: copies profile "1" under id "2" with the name "Meeting", so
// two profiles are stored before the screens start.
void addMeetingProfile(ScreensTestHandset& handset) {
  PlistValue profiles = handset.read(ProfilesFilePath);
  PlistValue meeting = *profiles.find("1");
  meeting.set(NameKey, "Meeting");
  profiles.set("2", meeting);
  handset.write(ProfilesFilePath, profiles);
}

class ProfileScreens {
 public:
  explicit ProfileScreens(ScreensTestHandset& handset) : handset_(handset) {}

  ui::HeadlessDriver& driver() { return handset_.driver(); }
  // Returns the entry with this id, or the string "absent" when there is none, so a test can check
  // a removal with one comparison.
  PlistValue stored(const std::string& id) {
    PlistValue file = handset_.read(ProfilesFilePath);
    const PlistValue* entry = file.find(id);
    return entry != nullptr ? *entry : PlistValue("absent");
  }
  // Opens the "Profiles" screen, then the named profile's editor.
  ProfileViewController* open(const std::string& name) {
    // Returns null when either row is missing, or when the screen on top is not a profile editor.
    if (!driver().tapRow("Profiles") || !driver().tapRow(name)) {
      return nullptr;
    }
    return dynamic_cast<ProfileViewController*>(driver().topViewController());
  }
  void expectAlert(const std::string& title, const std::string& message) {
    ui::AlertView* alert = driver().visibleAlert();
    ASSERT_NE(alert, nullptr) << driver().screenText();
    EXPECT_EQ(alert->title(), title);
    EXPECT_EQ(alert->message(), message);
    // Dismisses the alert so that the next step acts on the screen below it.
    EXPECT_TRUE(driver().answerAlert("OK"));
  }
  // Renames through the name editor by the return key.
  void rename(const std::string& name) {
    ASSERT_TRUE(driver().tapRow("Name"));
    ASSERT_NE(dynamic_cast<TextFieldController*>(driver().topViewController()), nullptr);
    // Clears the field first so the typed name replaces any old one.
    ASSERT_TRUE(driver().press(KeyPress::of(KeyPress::Kind::ClearLine)));
    ASSERT_TRUE(driver().type(name));
    ASSERT_TRUE(driver().pressReturn());
  }

 private:
  ScreensTestHandset& handset_;
};

TEST(ProfileEditor, NewProfileNeedsAUniqueNameAndIsStoredByDone) {
  ScreensTestHandset handset(addMeetingProfile);
  ASSERT_TRUE(handset.isReady());
  ProfileScreens screens(handset);
  handset.watch(ProfilesFilePath);
  ASSERT_TRUE(screens.driver().tapRow("Profiles"));
  ASSERT_NE(dynamic_cast<ProfileAddController*>(screens.driver().topViewController()), nullptr);
  ASSERT_TRUE(screens.driver().tapBarButton("Add"));
  auto* editor = dynamic_cast<ProfileViewController*>(screens.driver().topViewController());
  ASSERT_NE(editor, nullptr);
  std::shared_ptr<Profile> profile = editor->profile;
  // The new profile takes id 3, the next after the stored 1 and 2, and it is not yet committed.
  EXPECT_EQ(profile->GetProfileId(), 3);
  EXPECT_TRUE(profile->IsNotCommited());
  EXPECT_EQ(editor->title(), "New Profile");
  // Every switch starts off except push notifications and sent mail, which these checks skip.
  for (const Profile::Switch& row : Profile::Switches()) {
    bool isKeptFromSilent =
        std::string(row.key) == PushNotificationEnabledKey || std::string(row.key) == SentMailEnabledKey;
    if (!isKeptFromSilent) {
      EXPECT_FALSE(profile->GetBoolValue(row.key)) << row.key;
    }
  }

  ASSERT_TRUE(screens.driver().tapBarButton("Done"));
  screens.expectAlert("Save Alert", "Cannot save profile with empty name");
  // The name editor refuses another profile's name in any letter case.
  for (const char* taken : {"MEETING", "silent"}) {
    SCOPED_TRACE(taken);
    screens.rename(taken);
    // The name editor's alert wording differs from Done's; the refused name leaves the profile's
    // name empty.
    screens.expectAlert("Save Alert", "Profile with same name already exists, please enter different name");
    EXPECT_EQ(profile->Name(), "");
    ASSERT_TRUE(screens.driver().goBack());
  }
  // So does "Done", should the name have come in another way.
  profile->SetValue(NameKey, PlistValue("meeting"));
  // Done also compares names without regard to case, so "meeting" clashes with "Meeting" and
  // nothing is stored under id 3.
  ASSERT_TRUE(screens.driver().tapBarButton("Done"));
  screens.expectAlert("Save Alert", "A profile with same name already exist, please provide another name");
  EXPECT_EQ(screens.stored("3"), PlistValue("absent"));

  screens.rename("Work");
  // Returns from the name editor to the profile editor before pressing Done.
  ASSERT_TRUE(screens.driver().goBack());
  ASSERT_TRUE(screens.driver().tapBarButton("Done"));
  // Done pops back to the Profiles screen, whose rebuilt list now shows "Work".
  EXPECT_NE(dynamic_cast<ProfileAddController*>(screens.driver().topViewController()), nullptr);
  EXPECT_EQ(screens.stored("3").stringFor(NameKey), "Work");
  // The stored switch is off because every switch but the skipped two started off.
  EXPECT_EQ(screens.stored("3").booleanFor(CallEnabledKey), false);
  EXPECT_TRUE(handset.posts().empty()) << "no schedule uses a new profile yet";
  EXPECT_NE(screens.driver().screenText().find("Work"), std::string::npos) << screens.driver().screenText();
}

TEST(ProfileEditor, OwnNameInAnotherCaseIsAcceptedAndSilentHasNoDelete) {
  ScreensTestHandset handset;
  ASSERT_TRUE(handset.isReady());
  ProfileScreens screens(handset);
  handset.watch(ProfilesFilePath);
  ProfileViewController* editor = screens.open("Silent");
  ASSERT_NE(editor, nullptr);
  // The silent profile's editor has no right bar button at all.
  EXPECT_EQ(editor->navigationItem().rightBarButtonItem(), nullptr);
  // A committed profile may take its own name in another letter case; the rename is written to the
  // file at once.
  screens.rename("SILENT");
  EXPECT_EQ(screens.driver().visibleAlert(), nullptr);
  EXPECT_EQ(screens.stored("1").stringFor(NameKey), "SILENT");
  EXPECT_TRUE(handset.posts().empty()) << "a rename is not announced";
}

TEST(ProfileEditor, CommittedSwitchIsWrittenThenAnnouncedWithTheRingerOrVibrateNews) {
  ScreensTestHandset handset;
  ASSERT_TRUE(handset.isReady());
  ProfileScreens screens(handset);
  ASSERT_NE(screens.open("Silent"), nullptr);
  handset.watch(ProfilesFilePath);
  struct Case {
    const char* row;
    const char* key;
    const char* news;
  };
  // RingTone is flipped once, and Vibrate Alert twice, first on and then off. Each flip posts
  // ProfileChangedNotification followed by the news for that switch.
  for (const Case& change : {Case{"RingTone", CallEnabledKey, RingerOnNotification},
                             Case{"Vibrate Alert", VibrateEnabledKey, VibrateOnNotification},
                             Case{"Vibrate Alert", VibrateEnabledKey, VibrateOffNotification}}) {
    SCOPED_TRACE(change.news);
    ASSERT_TRUE(screens.driver().flipSwitch(change.row));
    std::vector<ScreenPost> posts = handset.posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].name, ProfileChangedNotification);
    EXPECT_EQ(posts[1].name, change.news);
    // Each post carries the watched file as it stood when the post was made, so matching the file
    // now shows the write came first.
    EXPECT_EQ(posts[0].watchedFile, platform::readFile(handset.file(ProfilesFilePath)).value_or(""))
        << "written before it was posted";
  }
  // One flip turned the silent profile's ringtone on.
  EXPECT_EQ(screens.stored("1").booleanFor(CallEnabledKey), true);
}

TEST(ProfileEditor, ProfileInUseIsNotDeletedAndAnUnusedOneIsAtOnce) {
  struct Case {
    const char* user;
    std::function<void(ScreensTestHandset&)> use;
    bool isDeleted;
  };
  // Each case makes "Meeting" (id 2) the profile of a schedule, of calendar mode or of manual
  // mode, or leaves it unused; only the unused one is deleted.
  const Case cases[] = {
      {"a schedule",
       [](ScreensTestHandset& handset) {
         PlistValue schedules = handset.read(ScheduleFilePath);
         PlistValue first = *schedules.find("1");
         first.set(ProfileKey, 2);
         schedules.set("1", first);
         handset.write(ScheduleFilePath, schedules);
       },
       false},
      {"the calendar mode",
       [](ScreensTestHandset& handset) { handset.setKey(SettingsFilePath, CalendarProfileKey, 2); }, false},
      {"the manual mode",
       [](ScreensTestHandset& handset) { handset.setKey(SettingsFilePath, ManualModeProfileKey, 2); }, false},
      {"nothing", [](ScreensTestHandset&) {}, true},
  };
  for (const Case& used : cases) {
    SCOPED_TRACE(used.user);
    // A fresh handset for each case keeps one case's deletion out of the next.
    ScreensTestHandset handset([&used](ScreensTestHandset& phone) {
      addMeetingProfile(phone);
      used.use(phone);
    });
    ASSERT_TRUE(handset.isReady());
    ProfileScreens screens(handset);
    ASSERT_NE(screens.open("Meeting"), nullptr);
    ASSERT_TRUE(screens.driver().tapBarButton("Delete"));
    if (used.isDeleted) {
      EXPECT_EQ(screens.driver().visibleAlert(), nullptr);
      // The unused profile leaves the file with no alert, and the Profiles list shown after the
      // pop no longer has it.
      EXPECT_EQ(screens.stored("2"), PlistValue("absent"));
      EXPECT_NE(dynamic_cast<ProfileAddController*>(screens.driver().topViewController()), nullptr);
      EXPECT_EQ(screens.driver().screenText().find("Meeting"), std::string::npos) << screens.driver().screenText();
    } else {
      // Every kind of use gets the same alert text, although the text names only schedules.
      screens.expectAlert("Delete Alert", "Cannot delete the profile, at least one schedule is using it");
      EXPECT_EQ(screens.stored("2").stringFor(NameKey), "Meeting");
      EXPECT_NE(dynamic_cast<ProfileViewController*>(screens.driver().topViewController()), nullptr);
    }
  }
}

}  // namespace
