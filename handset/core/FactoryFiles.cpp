/*
 * Builds the factory property lists of a handset as in-memory values and writes each through
 * writeHandsetPlist under the current handset root. The private builders return fresh
 * dictionaries; the public writers pick the file and the format, binary for the system preferences
 * and the sound table, XML for the accounts list and the hardware state. Each writer stops at its
 * first failed write and leaves that message in failure, while files written before it stay on
 * disk.
 */
#include "handset/core/FactoryFiles.h"

#include <initializer_list>

#include "handset/core/LayoutFiles.h"
#include "handset/core/RandomIdentifier.h"
#include "handset/core/SampleAccounts.h"
#include "platform/Clock.h"
#include "platform/Hardware.h"
#include "platform/PlistValue.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

namespace handset {
namespace {

using platform::PlistDate;
using platform::PlistValue;

// Builds an array of the strings in the order given; an empty list yields an empty array.
PlistValue strings(std::initializer_list<const char*> texts) {
  PlistValue array = PlistValue::array();
  for (const char* text : texts) {
    array.append(text);
  }
  return array;
}

// The system keeps more than sounds in these files; the other keys must come through every
// rewrite of a sound key untouched, whatever their type.
PlistValue springboardPreferences() {
  PlistValue preferences;
  preferences.set("SBAutoLockTime", 60);
  preferences.set(RingtoneKey, "system:Harp");
  preferences.set("SBBacklightLevel", 0.6);
  preferences.set(VibrateKey, true);
  preferences.set(LockUnlockSoundKey, true);
  preferences.set("SBLastSystemVersion", "3.1.3");
  preferences.set(CalAlarmSoundKey, "/Applications/MobileCal.app/alarm.aiff");
  // The SMS sound key holds an integer here, while the other sound keys in this file hold booleans
  // or strings.
  preferences.set(SmsSoundKey, 1);
  // A date 86400 seconds before the current time, so this value differs from one run to the next.
  preferences.set("SBLastRestoreDate", PlistDate::fromUnix(platform::now() - 86400.0));
  PlistValue iconState;
  iconState.set("buttonBar", strings({"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.mobilesafari"}));
  preferences.set("iconState", iconState);
  // A data value, so the binary writer and every later rewrite must carry raw bytes as well.
  preferences.set("SBWallpaperThumbnail", platform::PlistData{{0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a}});
  return preferences;
}

PlistValue phonePreferences() {
  PlistValue preferences;
  preferences.set("DialerSoundsEnabled", true);
  preferences.set(VoiceMailKey, true);
  preferences.set("RecentsCount", 23);
  preferences.set("FavoritesOrder", strings({"Mum", "Work"}));
  return preferences;
}

PlistValue mailPreferences() {
  PlistValue preferences;
  preferences.set(NewMailKey, true);
  preferences.set("SignatureKey", "Sent from my handset");
  preferences.set(SentMailKey, true);
  preferences.set("LinesOfPreview", 2);
  preferences.set("MinimumFontSize", 13.5);
  return preferences;
}

PlistValue soundsPreferences() {
  PlistValue preferences;
  preferences.set(KeyboardSoundKey, true);
  preferences.set("RingerVolume", 0.75);
  preferences.set("VibrateOnSilent", true);
  return preferences;
}

// Sound categories grouped by how they behave; only the entry the bypass examines is empty.
PlistValue systemSoundBehaviour() {
  PlistValue behaviours;
  behaviours.set("RingVibrate",
                 strings({"Ringtone", "SMSReceived", "VoicemailReceived", "MailReceived", "CalendarAlert"}));
  behaviours.set("RingVibrateIgnore", strings({"MailSent", "KeyPressed", "Lock", "Unlock"}));
  behaviours.set("SilentVibrate", strings({"Ringtone", "SMSReceived", "VoicemailReceived", "CalendarAlert"}));
  behaviours.set("RingerSwitchOff", strings({"Ringtone", "SMSReceived", "VoicemailReceived", "MailReceived",
                                             "CalendarAlert", "MailSent", "KeyPressed", "Lock", "Unlock"}));
  // This is one key whose name contains commas, not three keys; its array is left empty in this
  // table.
  behaviours.set("RingVibrateIgnore,SilentVibrateIgnore,RingerSwitchOff", PlistValue::array());
  PlistValue table;
  // Every category sits under a single Default dictionary, the level at which the tests compare
  // tables.
  table.set("Default", behaviours);
  return table;
}

// One accounts-list entry; its identifier comes from the sample account, the same identifier the
// calendar stores name.
PlistValue account(const SampleAccount& sample, const char* type) {
  PlistValue entry;
  entry.set(AccountIdentifierKey, sample.identifier);
  entry.set(AccountDisplayNameKey, sample.displayName);
  entry.set("AccountType", type);
  entry.set("Enabled", true);
  return entry;
}

}  // namespace

bool writeSystemPreferences(std::string& failure) {
  // Writes in a fixed order and stops at the first failure, so a failing mail file leaves the
  // springboard and phone files written and the sounds file not written.
  return writeHandsetPlist(SpringboardPreferencesFilePath, springboardPreferences(), PlistFormat::Binary, failure) &&
         writeHandsetPlist(PhonePreferencesFilePath, phonePreferences(), PlistFormat::Binary, failure) &&
         writeHandsetPlist(MailPreferencesFilePath, mailPreferences(), PlistFormat::Binary, failure) &&
         writeHandsetPlist(SoundsPreferencesFilePath, soundsPreferences(), PlistFormat::Binary, failure);
}

bool writeSystemSoundBehaviour(std::string& failure) {
  return writeHandsetPlist(SystemSoundBehaviourFilePath, systemSoundBehaviour(), PlistFormat::Binary, failure);
}

bool writeAccountSettings(std::string& failure) {
  PlistValue accounts = PlistValue::array();
  accounts.append(account(WorkAccount, "Exchange"));
  // Two accounts, Exchange first and IMAP second; Version sits beside the array at the top level.
  accounts.append(account(RetiredAccount, "IMAP"));
  PlistValue settings;
  settings.set(AccountsKey, accounts);
  settings.set("Version", 2);
  return writeHandsetPlist(AccountSettingsFilePath, settings, PlistFormat::Xml, failure);
}

bool writeHardwareState(std::string& failure) {
  PlistValue state;
  state.set("RingerState", true);
  // A fresh 40-digit hex identifier on every call, so two laid-out handsets differ here.
  state.set("UniqueIdentifier", randomHexDigits(40));
  state.set("Model", "iPhone");
  state.set("Name", "Hushwell Handset");
  state.set("SystemName", "iPhone OS");
  state.set("SystemVersion", "3.1.3");
  return writeHandsetPlist(platform::HardwareStateFilePath, state, PlistFormat::Xml, failure);
}

}  // namespace handset
