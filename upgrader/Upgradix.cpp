// Upgradix: run once at installation. Carries the previous release's settings over to the
// current files and fills the list of calendars to watch when the owner has picked none.
// It takes no arguments, prints nothing and always ends with status 0.

#include "upgrader/Calendar.h"
#include "upgrader/convert.h"

int main() {
  if (IsOldSettingsLayout()) {
    // Profiles and schedules read the old keys, so they go before the settings file is replaced.
    convertProfilePlist();
    convertSchedulePlist();
    convertSettingsPlist();
  }
  Copy2Xto3X();
  Calendar::InitCalenderList();
  return 0;
}
