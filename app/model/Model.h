#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/model/BaseDictionary.h"

namespace platform {
class BusSubscription;
}

// The app's settings ("settings.plist") and its view of the daemon's state
// ("daemonsettings.plist"); the app's end of the notification protocol. One instance for the
// life of the app, made on first use: the app sets its outlets (InterProcessOutlets.h) first.
class Model : public BaseDictionary {
 public:
  static Model& GetModel();

  void initialize();
  // The file's dictionary; none when it is missing or cannot be read.
  static std::optional<platform::PlistValue> CreateListFromFile(const std::string& handsetFilePath);

  bool GetBoolValue(const std::string& key) override;
  int GetIntegerValue(const std::string& key) override;
  // Stores, writes the settings, then posts what the key means to the daemon and the screens.
  void SetBoolValue(const std::string& key, bool value) override;
  void SetBoolValueWithoutNotification(const std::string& key, bool value);
  void SetValue(const std::string& key, std::optional<platform::PlistValue> value) override;
  void SetIntegerValue(const std::string& key, int value) override;
  void WriteToDictionary();
  void WriteValues();
  // Other programs write the settings too (hushwellctl, Upgradix): before a
  // change, the model takes up what the file holds now, keeping its own changes not yet written,
  // so that the whole-file write puts back nothing that someone else changed meanwhile.
  void TakeUpOutsideChanges();

  void RefreshDaemonDictionary();
  // These read the copy of the last RefreshDaemonDictionary.
  bool GetBoolValueFromDaemon(const std::string& key) const;
  std::optional<platform::PlistValue> GetValueFromDaemon(const std::string& key) const;

  void InitInterProcessObserver();
  void PostMyNotification(const std::string& key) override;
  void SynchronizeManualSettings();

  // Forgets the single model, so that the next GetModel reads the files afresh (tests only).
  static void ResetForTesting();

 private:
  Model() = default;

  std::optional<platform::PlistValue> daemonDict;
  // False while settings.plist holds something that could not be read (see RecordFile.h).
  bool mayWriteSettings = true;
  // Keys changed in memory since the settings file last took a write.
  std::set<std::string> unwrittenKeys;
  std::vector<std::unique_ptr<platform::BusSubscription>> observers;
};

// The model's observer of the daemon's notifications: passes each on inside the app.
void callback(const std::string& name);
