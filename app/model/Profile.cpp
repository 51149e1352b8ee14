/*
 * Keeps the app's profiles: the records of profiles.plist plus the default profile, which has id 0
 * and no record. The file, the profile list, the default profile and the rows of the list screen
 * share one process-wide state, and each is built on first use. Callers reach profiles through
 * GetProfileArray or ProfileWithId, which hand out the same objects the list holds. A new profile
 * from CreateNewProfile only stores its edits while uncommitted, and SaveProfile then lists and
 * writes it. After that, each setter rewrites the whole file, and switch changes are also posted
 * to other processes.
 */
#include "app/model/Profile.h"

#include <algorithm>

#include "app/model/CalenderSchedule.h"
#include "app/model/ManualSchedule.h"
#include "app/model/Model.h"
#include "app/model/RecordFile.h"
#include "app/model/Schedule.h"
#include "platform/LocalizedStrings.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"

using platform::PlistValue;

namespace {

// Returned unlocalised by Name(), while GetCurrentProfileName passes "None" through the localised
// strings.
constexpr const char* DefaultProfileName = "None";

// An empty optional or null pointer here means not yet loaded, so the next accessor reads or
// builds it again.
struct ProfileState {
  std::optional<RecordFile> MasterProfileDict;
  std::optional<std::vector<std::shared_ptr<Profile>>> ProfileArray;
  std::shared_ptr<Profile> DefaultProfile;
  std::optional<SectionList> ProfileDataSource;
};

ProfileState& state() {
  // Allocated once and never freed, so the state stays usable until the process ends;
  // ResetForTesting replaces its contents, not the object.
  static auto* current = new ProfileState;
  return *current;
}

// The whole of profiles.plist, read on first need. A missing file starts empty.
RecordFile& master() {
  ProfileState& current = state();
  if (!current.MasterProfileDict) {
    current.MasterProfileDict = ReadRecordFile(ProfilesFilePath);
    // An unreadable file gets an empty dictionary so lookups go on, but its mayBeWritten stays
    // false, so PersistData never writes over it.
    if (!current.MasterProfileDict->dictionary) {
      current.MasterProfileDict->dictionary = PlistValue::dictionary();
    }
  }
  return *current.MasterProfileDict;
}

std::optional<int> idOfKey(const std::string& key) {
  // Only 1 to 10 ASCII digits pass, so stoll cannot overflow: "12" gives 12, while "4294967295"
  // passes the digit test but exceeds INT32_MAX and gives none, as do "-1" and "".
  if (key.empty() || key.size() > 10 ||
      !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  long long id = std::stoll(key);
  return id <= INT32_MAX ? std::optional<int>(static_cast<int>(id)) : std::nullopt;
}

}  // namespace

const std::vector<Profile::Switch>& Profile::Switches() {
  // The first eight keys are the ones CreateNewProfile switches off; the last two keep the silent
  // profile's values.
  static const auto* switches = new std::vector<Switch>{
      {"RingTone", CallEnabledKey},
      {"Vibrate Alert", VibrateEnabledKey},
      {"VoiceMail Alert", VoiceMailenabledKey},
      {"New Mail", NewMailEnabledKey},
      {"Calender Alerts", CalAlertEnabledKey},
      {"New Text Message", SmsAlertEnabledKey},
      {"Lock Sounds", LockUnLockSoundEnabledKey},
      {"Keyboard Clicks", KeyboardSoundEnabledKey},
      {"Push Notifications", PushNotificationEnabledKey},
      {"Sent Mail", SentMailEnabledKey},
  };
  return *switches;
}

SectionList& Profile::GetProfileDataSource() {
  ProfileState& current = state();
  // Built once; with no screen rows it stays an empty list. SaveProfile and DeleteProfile edit the
  // first section in place to keep it in step.
  if (!current.ProfileDataSource) {
    current.ProfileDataSource = SectionList{};
    if (ScreenRows* rows = GetScreenRows()) {
      SectionPointer section = rows->initWithHeader("");
      // One section with one cell per listed profile, in list order; the default profile is never
      // in the list, so it gets no row.
      for (const std::shared_ptr<Profile>& profile : GetProfileArray()) {
        rows->addCell(*section, profile->getProfileCell());
      }
      current.ProfileDataSource->push_back(section);
    }
  }
  return *current.ProfileDataSource;
}

void Profile::DeleteProfileDataSource() { state().ProfileDataSource.reset(); }

std::shared_ptr<Profile> Profile::ProfileWithId(int profileId) {
  // The default profile is never in the list, so it is served from its own cached object.
  if (profileId == DefaultProfileId) {
    return GetDefaultProfile();
  }
  for (const std::shared_ptr<Profile>& profile : GetProfileArray()) {
    if (profile->profileId == profileId) {
      return profile;
    }
  }
  // An unknown id gives null; GetCurrentProfileName shows such an id as "None".
  return nullptr;
}

std::shared_ptr<Profile> Profile::GetDefaultProfile() {
  ProfileState& current = state();
  if (!current.DefaultProfile) {
    current.DefaultProfile = initFromId(DefaultProfileId);
  }
  return current.DefaultProfile;
}

std::shared_ptr<Profile> Profile::GetCurrentProfile() {
  auto id = Model::GetModel().GetValueFromDaemon(CurrentProfileKey);
  // A missing or non-integer CurrentProfile value counts as 0 and gives the default profile.
  return ProfileWithId(id ? static_cast<int>(id->asInteger().value_or(0)) : 0);
}

std::string Profile::GetCurrentProfileName() {
  auto id = Model::GetModel().GetValueFromDaemon(CurrentProfileKey);
  int profileId = id ? static_cast<int>(id->asInteger().value_or(0)) : 0;
  // Id 0 and an unknown id both end as the localised "None"; for example, a stored 9 with no
  // profile 9 makes ProfileWithId return null.
  std::shared_ptr<Profile> profile = profileId != DefaultProfileId ? ProfileWithId(profileId) : nullptr;
  return profile ? profile->Name() : ui::localizedString("None");
}

void Profile::InitProfileArray() {
  ProfileState& current = state();
  RecordFile& file = master();
  if (current.ProfileArray) {
    return;
  }
  // Set before the loop, so an empty or unreadable file still counts as loaded and is not scanned
  // again.
  current.ProfileArray.emplace();
  for (const auto& [key, entry] : file.dictionary->entries()) {
    // A key that is no id names no profile anyone could choose.
    if (auto id = idOfKey(key); id && *id != DefaultProfileId) {
      current.ProfileArray->push_back(initFromId(*id));
    }
  }
}

const std::vector<std::shared_ptr<Profile>>& Profile::GetProfileArray() {
  InitProfileArray();
  return *state().ProfileArray;
}

std::shared_ptr<Profile> Profile::CreateNewProfile() {
  // One past the highest listed id, and at least 1: ids {1, 2, 5} give 6, and no profiles give 1.
  // Gaps below the highest id are never reused, but a deleted highest id is.
  int newId = 1;
  for (const std::shared_ptr<Profile>& profile : GetProfileArray()) {
    newId = std::max(newId, profile->profileId + 1);
  }
  // A new profile starts as a copy of the silent one, with its eight main switches off.
  std::shared_ptr<Profile> profile = initFromId(SilentProfileId);
  profile->profileId = newId;
  // Must be set before the setters below, or SetValue would write this copy into the file under
  // its new id.
  profile->isNotCommited = true;
  for (const char* key : {CallEnabledKey, VibrateEnabledKey, VoiceMailenabledKey, NewMailEnabledKey, CalAlertEnabledKey,
                          SmsAlertEnabledKey, LockUnLockSoundEnabledKey, KeyboardSoundEnabledKey}) {
    profile->SetNonPersistBoolValue(key, false);
  }
  // The name starts empty, which RenameRefusal never accepts, so the editor has to get a name
  // before saving.
  profile->SetValue(NameKey, PlistValue(""));
  return profile;
}

void Profile::SaveProfile(const std::shared_ptr<Profile>& profile) {
  InitProfileArray();
  // Once appended, this object is the one ProfileWithId returns for its id.
  state().ProfileArray->push_back(profile);
  profile->PersistData();
  // Cleared only after the first write; from here on, each setter persists.
  profile->isNotCommited = false;
  // Nothing is posted: no schedule or mode uses a new profile yet.
  ProfileState& current = state();
  ScreenRows* rows = GetScreenRows();
  // Touches the rows only if they were already built; otherwise GetProfileDataSource later builds
  // them from the list, which now includes this profile.
  if (current.ProfileDataSource && !current.ProfileDataSource->empty() && rows != nullptr) {
    rows->addCell(*current.ProfileDataSource->front(), profile->getProfileCell());
  }
}

void Profile::DeleteProfile(std::shared_ptr<Profile> profile) {
  InitProfileArray();
  ProfileState& current = state();
  // Matches by pointer, so only this very object is dropped from the list.
  std::erase(*current.ProfileArray, profile);
  ScreenRows* rows = GetScreenRows();
  // Only a profile whose cell was made by getProfileCell has a row to remove.
  if (current.ProfileDataSource && !current.ProfileDataSource->empty() && rows != nullptr && profile->profileCell) {
    rows->removeCell(*current.ProfileDataSource->front(), profile->profileCell);
  }
  // With no dictionary, PersistData removes the profile's key from the file rather than storing
  // it.
  profile->dict.reset();
  profile->PersistData();
  profile->profileCell.reset();
  profile->viewDataSource.reset();
}

bool Profile::IsNameDuplicate(const std::string& name) {
  const auto& profiles = GetProfileArray();
  // Compares case-insensitively against listed profiles only: "mEeTiNg" matches "Meeting", but
  // "None" matches nothing because the default profile is not listed.
  return std::any_of(profiles.begin(), profiles.end(),
                     [&name](const auto& profile) { return isSameTextIgnoringCase(profile->Name(), name); });
}

bool Profile::IsProfileNameDuplicate(const Profile& profile) {
  const auto& profiles = GetProfileArray();
  return std::any_of(profiles.begin(), profiles.end(), [&profile](const auto& other) {
    // Skips the profile itself by address; an uncommitted profile is not in the list, so any
    // listed name with the same letters counts against it.
    return other.get() != &profile && isSameTextIgnoringCase(other->Name(), profile.Name());
  });
}

std::shared_ptr<Profile> Profile::initFromId(int profileId) {
  auto profile = std::make_shared<Profile>();
  if (profileId != DefaultProfileId) {
    // The file's keys are decimal ids; a missing entry, or one that is not a dictionary, gives an
    // empty record.
    const PlistValue* entry = master().dictionary->find(std::to_string(profileId));
    profile->dict = entry != nullptr && entry->isDictionary() ? *entry : PlistValue::dictionary();
  }
  profile->profileId = profileId;
  return profile;
}

std::string Profile::Name() const {
  if (profileId == DefaultProfileId) {
    return DefaultProfileName;
  }
  return GetStringValue(NameKey);
}

void Profile::SetBoolValue(const std::string& key, bool value) {
  store(key, PlistValue(value));
  // An uncommitted profile only stores the value; it is neither written nor announced.
  if (IsNotCommited()) {
    return;
  }
  // Written before the daemon is told, so that it applies the new switch.
  PersistData();
  PostMyNotification(key);
}

void Profile::SetNonPersistBoolValue(const std::string& key, bool value) { store(key, PlistValue(value)); }

void Profile::SetValue(const std::string& key, std::optional<PlistValue> value) {
  store(key, std::move(value));
  if (!IsNotCommited()) {
    PersistData();
  }
}

void Profile::PersistData() {
  RecordFile& file = master();
  // A profile without a dictionary (a deleted one) has its key removed. Each call rewrites the
  // whole file, and a failed write is ignored, so the change stays only in memory.
  if (dict) {
    file.dictionary->set(std::to_string(profileId), *dict);
  } else {
    (void)file.dictionary->remove(std::to_string(profileId));
  }
  if (file.mayBeWritten) {
    (void)WriteRecordFileAtomically(ProfilesFilePath, *file.dictionary);
  }
}

void Profile::PostMyNotification(const std::string& key) {
  // Every call posts profile-changed first. A ringer or vibrate key, compared ignoring case, adds
  // a second post for its new state: setting CallEnabled false posts profile-changed, then
  // ringer-off.
  PostInterProcessNotification(ProfileChangedNotification);
  if (isSameTextIgnoringCase(key, CallEnabledKey)) {
    PostInterProcessNotification(GetBoolValue(CallEnabledKey) ? RingerOnNotification : RingerOffNotification);
  }
  if (isSameTextIgnoringCase(key, VibrateEnabledKey)) {
    PostInterProcessNotification(GetBoolValue(VibrateEnabledKey) ? VibrateOnNotification : VibrateOffNotification);
  }
}

void Profile::initViewDataSource() {
  // Built once per profile; if no screen rows exist then, the empty list is kept for this object.
  if (viewDataSource) {
    return;
  }
  viewDataSource = SectionList{};
  ScreenRows* rows = GetScreenRows();
  if (rows == nullptr) {
    return;
  }
  SectionPointer name = rows->initWithHeader("");
  // The first section holds the name cell, and the second holds one on/off cell per switch in
  // Switches order, with localised labels.
  rows->addCell(*name, rows->ProfileNameCell(*this));
  SectionPointer switches = rows->initWithHeader("");
  for (const Switch& row : Switches()) {
    rows->addCell(*switches, rows->OnOffCell(ui::localizedString(row.label), row.key, *this));
  }
  viewDataSource->push_back(name);
  viewDataSource->push_back(switches);
}

const SectionList& Profile::ViewDataSource() {
  initViewDataSource();
  return *viewDataSource;
}

CellPointer Profile::getProfileCell() {
  ScreenRows* rows = GetScreenRows();
  // Kept so that DeleteProfile can remove this same cell from the list screen; null when there are
  // no screen rows.
  profileCell = rows != nullptr ? rows->ProfileCell(Name(), *this) : nullptr;
  return profileCell;
}

bool Profile::CanBeDeleted() const {
  // Matches by object identity, which works because schedules get their profiles from
  // ProfileWithId. Every saved schedule is checked, then the calendar and manual schedules.
  auto uses = [this](const ::Schedule& schedule) { return schedule.Profile().get() == this; };
  const auto& schedules = ::Schedule::AllSchedules();
  if (std::any_of(schedules.begin(), schedules.end(), [&uses](const auto& schedule) { return uses(*schedule); })) {
    return false;
  }
  return !uses(*CalenderSchedule::Schedule()) && !uses(*ManualSchedule::Schedule());
}

std::optional<std::string> Profile::RenameRefusal(const std::string& name) const {
  if (name.empty()) {
    return "Cannot Save an empty name";
  }
  // The profile's own name in another case passes the first test: "Meeting" may become "MEETING",
  // but "CINEMA" is refused when another profile is named "Cinema".
  if (!isSameTextIgnoringCase(name, Name()) && IsNameDuplicate(name)) {
    return "Profile with same name already exists, please enter different name";
  }
  return std::nullopt;
}

// The next call reads the file again and rebuilds everything; profile objects already handed out
// go on living unchanged.
void Profile::ResetForTesting() { state() = ProfileState{}; }
