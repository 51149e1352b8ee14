#include "daemon/profiles/interruptedApplication.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "daemon/profiles/settingsManager.h"
#include "daemon/runtime/configManager.h"
#include "shared/Keys.h"
#include "tests/support/daemon/ProfileTestHandset.h"

namespace {

using platform::AtomicWriteStep;
using platform::PlistValue;

const char* const SystemFiles[] = {SpringboardPreferencesFilePath, PhonePreferencesFilePath, MailPreferencesFilePath,
                                   SoundsPreferencesFilePath};

// A second profile that differs from the silent one in most keys and lets calls ring.
void addMeetingProfile() {
  auto profiles = *platform::readPlistDictionary(platform::handsetPath(ProfilesFilePath));
  PlistValue meeting = PlistValue::dictionary();
  meeting.set("Name", "Meeting");
  for (const char* key : {"CallEnabled", "VoiceMailenabled", "CalAlertEnabled", "SmsAlertEnabled"}) {
    meeting.set(key, true);
  }
  for (const char* key :
       {"VibrateEnabled", "NewMailEnabled", "SentMailEnabled", "LockUnLockSoundEnabled", "KeyboardSoundEnabled"}) {
    meeting.set(key, false);
  }
  profiles.set("2", meeting);
  ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(ProfilesFilePath), profiles));
}

// A decision that finds `wanted` applicable, switching as the scheduler does: through the
// user's own settings.
void decide(int wanted) {
  int current = configManager::CurrentProfile();
  if (wanted != current) {
    settingsManager::ApplyProfile(0, current);
    if (wanted != 0) {
      settingsManager::ApplyProfile(wanted, 0);
    }
  }
}

std::vector<PlistValue> systemFiles(ProfileTestHandset& handset) {
  std::vector<PlistValue> files;
  for (const char* path : SystemFiles) {
    files.push_back(handset.read(path));
  }
  return files;
}

// What the system files hold with each profile in force, switched to without interruption.
std::map<int, std::vector<PlistValue>> referenceFiles() {
  ProfileTestHandset handset;
  addMeetingProfile();
  std::map<int, std::vector<PlistValue>> files;
  files[0] = systemFiles(handset);
  for (int profileId : {1, 2, 0}) {
    decide(profileId);
    files[profileId] = systemFiles(handset);
  }
  EXPECT_EQ(files[0], systemFiles(handset)) << "the reference switches come back to the user's settings";
  return files;
}

AtomicWriteStep stopStep = AtomicWriteStep::Created;
int stopAtWrite = 0;
int writesSeen = 0;

// The process ends as a kill would: at once, with nothing flushed or destroyed.
void endAtChosenWrite(AtomicWriteStep step) {
  if (step == stopStep && ++writesSeen == stopAtWrite) {
    ::_exit(0);
  }
}

// Switches in a child process that ends at the chosen write; true when it ended there, false
// when the switch finished before reaching it.
bool switchEndingAtWrite(int wanted, AtomicWriteStep step, int write) {
  pid_t child = ::fork();
  if (child == 0) {
    stopStep = step;
    stopAtWrite = write;
    writesSeen = 0;
    platform::setAtomicWriteFaultHook(endAtChosenWrite);
    decide(wanted);
    ::_exit(1);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string stepName(AtomicWriteStep step) { return step == AtomicWriteStep::Created ? "created" : "renamed"; }

struct InterruptedSwitch {
  int from;
  int to;
  AtomicWriteStep step;
};

// Between them the two switches make every call a decision makes: a restore of the user's
// settings from a profile, an application of a profile over them, and the restore from the
// user's settings to themselves that comes first when no profile is in force.
class InterruptedSwitchTest : public ::testing::TestWithParam<InterruptedSwitch> {};

// The process ends at every write of a switch in turn, before the write lands (only its
// temporary file exists) or right after it. The next start recovers and decides again: the
// system files hold the old profile, the new one or the user's settings, and never does the
// snapshot take a profile's values for the user's own.
TEST_P(InterruptedSwitchTest, EveryWriteOfASwitchMayBeTheLast) {
  static const auto reference = referenceFiles();
  const InterruptedSwitch change = GetParam();
  for (int write = 1;; ++write) {
    SCOPED_TRACE("ended when write " + std::to_string(write) + " was " + stepName(change.step));
    ProfileTestHandset handset;
    addMeetingProfile();
    decide(change.from);
    if (!switchEndingAtWrite(change.to, change.step, write)) {
      ASSERT_GT(write, 10) << "a switch writes the state, the snapshot and the system files";
      break;
    }
    // The next start: a fresh cache from the files the ended process left.
    configManager::RefreshAll();
    RecoverInterruptedApplication();
    EXPECT_FALSE(configManager::GetProfileBeingApplied());
    int inForce = configManager::CurrentProfile();
    EXPECT_TRUE(inForce == change.from || inForce == change.to || inForce == 0) << inForce;
    EXPECT_EQ(systemFiles(handset), reference.at(inForce)) << "profile " << inForce << " is in force";

    decide(change.to);
    EXPECT_EQ(systemFiles(handset), reference.at(change.to));
    decide(0);
    EXPECT_EQ(systemFiles(handset), reference.at(0)) << "the user's own settings come back";
    ASSERT_FALSE(HasFailure());
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, InterruptedSwitchTest,
                         ::testing::Values(InterruptedSwitch{0, 1, AtomicWriteStep::Created},
                                           InterruptedSwitch{0, 1, AtomicWriteStep::Renamed},
                                           InterruptedSwitch{1, 2, AtomicWriteStep::Created},
                                           InterruptedSwitch{1, 2, AtomicWriteStep::Renamed}),
                         [](const ::testing::TestParamInfo<InterruptedSwitch>& info) {
                           return "From" + std::to_string(info.param.from) + "To" + std::to_string(info.param.to) +
                                  (info.param.step == AtomicWriteStep::Created ? "BeforeAWriteLands"
                                                                               : "AfterAWriteLands");
                         });

// The snapshot is gone (removed by hand) while the silent profile is in force. Restoring can
// then do nothing, and the switch to another profile must not snapshot the silent values.
TEST(InterruptedApplication, NoSnapshotIsTakenWhileAProfileIsInForce) {
  ProfileTestHandset handset;
  addMeetingProfile();
  decide(1);
  ASSERT_EQ(::unlink(platform::handsetPath(DefaultProfileFilePath).c_str()), 0);
  decide(2);
  auto snapshot = platform::readPlistDictionary(platform::handsetPath(DefaultProfileFilePath));
  EXPECT_FALSE(snapshot && snapshot->stringFor(RingtoneKey) == "system:Moracal") << "silent became the user's";
  EXPECT_FALSE(snapshot.has_value());
}

// An application recorded as begun, as a process leaves it when it ends after the record:
// the start rolls it back, or finishes a restore.
TEST(InterruptedApplication, RecordedApplicationIsRolledBackOrFinished) {
  struct Case {
    int inForceBefore;
    int beingApplied;
    int beingReplaced;
  };
  for (Case recorded : {Case{0, 1, 0}, Case{1, 0, 1}, Case{0, 0, 0}}) {
    SCOPED_TRACE("record " + std::to_string(recorded.beingApplied) + " over " + std::to_string(recorded.beingReplaced));
    ProfileTestHandset handset;
    auto owners = systemFiles(handset);
    decide(recorded.inForceBefore);
    if (recorded.inForceBefore == 0) {
      // The snapshot an application of a profile takes before its record.
      ASSERT_TRUE(platform::writePlistAtomically(platform::handsetPath(DefaultProfileFilePath),
                                                 settingsManager::GetCurrentSettings()));
    }
    ASSERT_TRUE(configManager::SetProfileBeingApplied(recorded.beingApplied, recorded.beingReplaced));
    configManager::RefreshAll();
    RecoverInterruptedApplication();
    EXPECT_EQ(systemFiles(handset), owners);
    EXPECT_EQ(configManager::CurrentProfile(), 0);
    EXPECT_FALSE(handset.read(DaemonSettingsFilePath).contains(ProfileBeingAppliedKey));
    EXPECT_FALSE(handset.read(DaemonSettingsFilePath).contains(ProfileBeingReplacedKey));
  }
}

}  // namespace
