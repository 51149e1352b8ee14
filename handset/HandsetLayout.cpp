/*
 * Builds a handset root by running each layout step in turn, from the app bundle to the bus
 * directory.
 */
#include "handset/HandsetLayout.h"

#include "handset/AppBundleInstaller.h"
#include "handset/CommandStandIns.h"
#include "handset/FactoryFiles.h"
#include "handset/LayoutFiles.h"
#include "handset/SampleCalendar.h"

namespace handset {

bool layOutHandset(const std::string& packagingDirectory, std::string& failure) {
  // && stops at the first failing step, whose message stays in failure; later steps do not run.
  return installAppBundle(packagingDirectory, failure) && writeSystemPreferences(failure) &&
         writeSystemSoundBehaviour(failure) && writeAccountSettings(failure) && writeSampleCalendar(failure) &&
         writeHardwareState(failure) && installCommandStandIns(failure) &&
         makeHandsetDirectory("/private/var/run/dbus", failure);
}

}  // namespace handset
