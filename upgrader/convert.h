#pragma once

#include <string>

#include "platform/PlistValue.h"

// Carrying the previous release's settings over to the current files.

// Copies source's value for key into target when source has one of the kind the key holds.
void SetValue(const platform::PlistValue& source, platform::PlistValue& target, const std::string& key);

// The old layout's sound switches go to the silent profile.
void convertProfilePlist();
// The old layout's weekday and weekend quiet hours go to schedules "1" and "2".
void convertSchedulePlist();
// The settings file is replaced by the current layout.
void convertSettingsPlist();
// The values of an earlier installation's copies in the data directory are carried over.
void Copy2Xto3X();

// Whether the settings file is in the old layout.
bool IsOldSettingsLayout();
