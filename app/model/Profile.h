#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/BaseDictionary.h"
#include "app/model/ScreenRows.h"

// A named set of sound switches, one entry of "configs/profiles.plist", or the default profile
// (id 0: the owner's own settings, not stored, shown as "None"). Records are unique per id: two
// references to one profile are the same object.
class Profile : public BaseDictionary {
 public:
  // The ten switches in the order of the editor, with the label of each row.
  struct Switch {
    const char* label;
    const char* key;
  };
  static const std::vector<Switch>& Switches();

  static SectionList& GetProfileDataSource();
  static void DeleteProfileDataSource();
  static std::shared_ptr<Profile> ProfileWithId(int profileId);
  static std::shared_ptr<Profile> GetDefaultProfile();
  static std::shared_ptr<Profile> GetCurrentProfile();
  static std::string GetCurrentProfileName();
  static void InitProfileArray();
  static const std::vector<std::shared_ptr<Profile>>& GetProfileArray();
  static std::shared_ptr<Profile> CreateNewProfile();
  static void SaveProfile(const std::shared_ptr<Profile>& profile);
  // Takes its own reference: the caller may hand in an element of GetProfileArray().
  static void DeleteProfile(std::shared_ptr<Profile> profile);
  static bool IsNameDuplicate(const std::string& name);
  static bool IsProfileNameDuplicate(const Profile& profile);

  static std::shared_ptr<Profile> initFromId(int profileId);
  int GetProfileId() const { return profileId; }
  std::string Name() const;
  // Store; a committed profile is then written and the change announced.
  void SetBoolValue(const std::string& key, bool value) override;
  void SetNonPersistBoolValue(const std::string& key, bool value);
  // Stores; a committed profile is then written, and nothing is announced (a rename).
  void SetValue(const std::string& key, std::optional<platform::PlistValue> value) override;
  void PersistData();
  void PostMyNotification(const std::string& key) override;
  void initViewDataSource();
  const SectionList& ViewDataSource();
  CellPointer getProfileCell();
  bool IsNotCommited() const { return isNotCommited; }
  bool CanBeDeleted() const;

  // Why a rename to the name must be refused (the message's localisation key), or none when it
  // may be stored: empty names never, a name another profile has in any letter case never, and
  // the profile's own name in another letter case always.
  std::optional<std::string> RenameRefusal(const std::string& name) const;

  // Forgets the profiles read and the rows built (tests only).
  static void ResetForTesting();

 private:
  int profileId = 0;
  std::optional<SectionList> viewDataSource;
  CellPointer profileCell;
  bool isNotCommited = false;
};
