/*
 * Lays out the handset by running each installer in turn and stopping at the first that fails,
 * which leaves its message in failure. The app bundle goes first and the dbus run directory is
 * made last.
 */
#include "handset/core/HandsetLayout.h"

#include "handset/core/AppBundleInstaller.h"
#include "handset/core/CommandStandIns.h"
#include "handset/core/FactoryFiles.h"
#include "handset/core/LayoutFiles.h"
#include "handset/core/SampleCalendar.h"

namespace handset {

bool layOutHandset(const std::string& packagingDirectory, std::string& failure) {
  return installAppBundle(packagingDirectory, failure) && writeSystemPreferences(failure) &&
         writeSystemSoundBehaviour(failure) && writeAccountSettings(failure) && writeSampleCalendar(failure) &&
         writeHardwareState(failure) && installCommandStandIns(failure) &&
         makeHandsetDirectory("/private/var/run/dbus", failure);
}

}  // namespace handset
