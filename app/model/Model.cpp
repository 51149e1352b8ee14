#include "app/model/Model.h"

#include "app/model/InAppNotifications.h"
#include "app/model/InterProcessOutlets.h"
#include "app/model/RecordFile.h"
#include "platform/bus/BusSubscription.h"
#include "platform/ui/NotificationCenter.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"

using platform::PlistValue;

namespace {

std::unique_ptr<Model>& instance() {
  static auto* model = new std::unique_ptr<Model>;
  return *model;
}

}  // namespace

Model& Model::GetModel() {
  std::unique_ptr<Model>& model = instance();
  if (!model) {
    model.reset(new Model);
    model->initialize();
  }
  return *model;
}

void Model::ResetForTesting() { instance().reset(); }

void Model::initialize() {
  InitInterProcessObserver();
  RecordFile settings = ReadRecordFile(SettingsFilePath);
  dict = std::move(settings.dictionary);
  mayWriteSettings = settings.mayBeWritten;
  RefreshDaemonDictionary();
  // Without settings the model holds none: every getter gives its default, and the first
  // change makes the dictionary.
  if (!dict) {
    return;
  }
  SynchronizeManualSettings();
}

std::optional<PlistValue> Model::CreateListFromFile(const std::string& handsetFilePath) {
  return ReadRecordFile(handsetFilePath).dictionary;
}

bool Model::GetBoolValue(const std::string& key) { return BaseDictionary::GetBoolValue(key); }

int Model::GetIntegerValue(const std::string& key) { return BaseDictionary::GetIntegerValue(key); }

void Model::SetBoolValue(const std::string& key, bool value) {
  TakeUpOutsideChanges();
  store(key, PlistValue(value));
  unwrittenKeys.insert(key);
  // The file holds the change before anyone is told, so the daemon reads the new value.
  WriteValues();
  if (isSameTextIgnoringCase(key, AutomaticEnabledKey)) {
    PostMyNotification(key);
    ui::NotificationCenter::defaultCenter().postNotification(AutomaticValueChangedInAppNotification, this);
  }
  if (isSameTextIgnoringCase(key, IsManualKey)) {
    // Switching on tells the daemon only through the manual end-time rows, which set the end
    // first; switching off needs no end.
    if (GetBoolValue(key)) {
      ui::NotificationCenter::defaultCenter().postNotification(ManualSwitchedOnInAppNotification, nullptr);
    } else {
      PostInterProcessNotification(ManualSwitchedOffNotification);
    }
  }
  if (isSameTextIgnoringCase(key, CalSyncEnabledKey)) {
    PostInterProcessNotification(ScheduleChangedNotification);
  }
}

void Model::SetBoolValueWithoutNotification(const std::string& key, bool value) {
  TakeUpOutsideChanges();
  store(key, PlistValue(value));
  unwrittenKeys.insert(key);
  WriteValues();
}

void Model::SetValue(const std::string& key, std::optional<PlistValue> value) {
  TakeUpOutsideChanges();
  store(key, std::move(value));
  unwrittenKeys.insert(key);
  WriteValues();
}

void Model::SetIntegerValue(const std::string& key, int value) {
  TakeUpOutsideChanges();
  store(key, PlistValue(value));
  unwrittenKeys.insert(key);
  WriteValues();
}

void Model::WriteToDictionary() {
  if (!dict) {
    dict = PlistValue::dictionary();
  }
}

void Model::WriteValues() {
  WriteToDictionary();
  if (mayWriteSettings && WriteMyPropertyListToFile(*dict, SettingsFilePath)) {
    unwrittenKeys.clear();
  }
}

void Model::TakeUpOutsideChanges() {
  if (!mayWriteSettings) {
    // A file the app never writes over: what the app shows is its memory alone.
    return;
  }
  RecordFile current = ReadRecordFile(SettingsFilePath);
  if (!current.mayBeWritten) {
    // Someone left something unreadable there meanwhile: it is not written over either.
    mayWriteSettings = false;
    return;
  }
  if (!current.dictionary) {
    // Missing or empty: nothing to take up; the next write makes the file from memory.
    return;
  }
  std::optional<PlistValue> mine = std::move(dict);
  dict = std::move(current.dictionary);
  for (const std::string& key : unwrittenKeys) {
    const PlistValue* value = mine ? mine->find(key) : nullptr;
    store(key, value != nullptr ? std::optional<PlistValue>(*value) : std::nullopt);
  }
}

void Model::RefreshDaemonDictionary() { daemonDict = ReadRecordFile(DaemonSettingsFilePath).dictionary; }

bool Model::GetBoolValueFromDaemon(const std::string& key) const {
  return daemonDict && daemonDict->booleanFor(key).value_or(false);
}

std::optional<PlistValue> Model::GetValueFromDaemon(const std::string& key) const {
  const PlistValue* value = daemonDict ? daemonDict->find(key) : nullptr;
  return value != nullptr ? std::optional<PlistValue>(*value) : std::nullopt;
}

void Model::InitInterProcessObserver() {
  const InterProcessOutlets& outlets = GetInterProcessOutlets();
  if (!outlets.observe) {
    return;
  }
  for (const char* name :
       {StatusChangedNotification, ByPassSilentSwitchFixDoneNotification, ActiveScheduleChangedNotification}) {
    observers.push_back(outlets.observe(name, callback));
  }
}

void Model::PostMyNotification(const std::string& key) {
  if (isSameTextIgnoringCase(key, AutomaticEnabledKey)) {
    PostInterProcessNotification(RunHushwelldNotification);
  }
}

void Model::SynchronizeManualSettings() {
  // The daemon already holds these values: nothing is posted.
  SetBoolValueWithoutNotification(IsManualKey, GetBoolValueFromDaemon(IsManualKey));
  SetValue(DateUntilManualModeIsApplicableKey, GetValueFromDaemon(DateUntilManualModeIsApplicableKey));
}

void callback(const std::string& name) {
  struct Passing {
    const char* systemWide;
    const char* inApp;
  };
  static constexpr Passing passings[] = {
      {StatusChangedNotification, AppStatusChangedInAppNotification},
      {ByPassSilentSwitchFixDoneNotification, ByPassSilentSwitchFixDoneInAppNotification},
      {ActiveScheduleChangedNotification, ActiveScheduleChangedInAppNotification},
  };
  if (name.empty()) {
    return;
  }
  for (const Passing& passing : passings) {
    if (isSameTextIgnoringCase(name, passing.systemWide)) {
      ui::NotificationCenter::defaultCenter().postNotification(passing.inApp, &Model::GetModel());
    }
  }
}
