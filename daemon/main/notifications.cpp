/*
 * Connects the daemon to its system-wide notifications. RegisterNotification subscribes
 * NotificationCallback to every observed name. The callback serialises deliveries behind one
 * process-lifetime mutex, logs the name, and runs the first entry of the handler table whose name
 * matches. The handlers refresh the settings and ask the scheduler singleton for a decision with
 * different override and manual-mode arguments. Schedule changes also rebuild the custom-schedule
 * list and inform the power manager.
 */
#include "daemon/main/notifications.h"

#include <functional>
#include <mutex>

#include "daemon/engine/customSchedules.h"
#include "daemon/engine/scheduler.h"
#include "daemon/power/powerMgmt.h"
#include "daemon/profiles/SilentSwitch.h"
#include "daemon/runtime/DaemonOutlets.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "platform/bus/BusSubscription.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "shared/Ids.h"
#include "shared/Notifications.h"

namespace {

// Never destroyed: the daily self-exit ends the process from inside a dispatch.
std::mutex& notificationsCallBackLock = *new std::mutex;

// The steps run in order: settings refreshed, custom list rebuilt, a decision made with manual
// mode left out, then the power manager updated. The notification's constant name is passed as the
// reason.
void rebuildAndDecide(const std::string& reason) {
  configManager::Refresh();
  InitializeCustomList();
  scheduler::Instance().PerformAllActions(reason, /*override=*/false, /*isManulModeApplicable=*/false,
                                          /*manualMode=*/false);
  powerMgmt::Instance().UpdatePowerModeDueToChangeInCalendarSyncSettting();
}

// Unlike rebuildAndDecide, this leaves the custom-schedule list and the power mode untouched.
void restoreAndReapply(const std::string& reason) {
  configManager::Refresh();
  // Restoring first makes the decision apply the changed profile afresh.
  scheduler::Instance().Run(reason, /*overide=*/true);
  scheduler::Instance().PerformAllActions(reason, /*override=*/false, /*isManulModeApplicable=*/false,
                                          /*manualMode=*/false);
}

// The received name is unused. The switch state is stored first and then read back, so both posts
// follow the stored value.
void ringerSwitchMoved(const std::string&) {
  logger::Log("com.apple.springboard.ringerstate notification received", logger::Info);
  WriteSilentSwitchStatus();
  // Announce the position just stored, read once.
  bool ring = configManager::GetSilentSwitchStatus();
  PostNotification(ring ? RingerToggleStatusOnNotification : RingerToggleStatusOffNotification);
  PostNotification(StatusChangedNotification);
}

// Manual mode is on and applicable, ending at the date the app's settings hold after the refresh.
// When the settings have no such date, the tests show manual mode counts as expired.
void manualSwitchedOn(const std::string& name) {
  configManager::Refresh();
  scheduler::Instance().PerformAllActions(name, /*override=*/false, /*isManulModeApplicable=*/true, /*manualMode=*/true,
                                          configManager::GetDateUntilWhichManulModeIsAppliedFromUI());
}

// Manual mode is marked not applicable here, yet the app's end date is still passed along.
void manualProfileChanged(const std::string& name) {
  configManager::Refresh();
  scheduler::Instance().PerformAllActions(name, /*override=*/false, /*isManulModeApplicable=*/false,
                                          /*manualMode=*/false,
                                          configManager::GetDateUntilWhichManulModeIsAppliedFromUI());
}

// Manual mode is applicable but off, with no end date.
void manualSwitchedOff(const std::string& name) {
  configManager::Refresh();
  scheduler::Instance().PerformAllActions(name, /*override=*/false, /*isManulModeApplicable=*/true,
                                          /*manualMode=*/false);
}

// The tests show that a request at 8:00 ends at 8:00 a week later, using the profile last loaded
// into the settings.
void manualModeRequest(const std::string& name, bool on) {
  // An outside party's request holds for a week; the settings are not read again.
  scheduler::Instance().PerformAllActions(name, /*override=*/false, /*isManulModeApplicable=*/true, /*manualMode=*/on,
                                          platform::now() + DefaultSecondsToBeAddedForManualMode);
}

// act receives the name as it arrived, which may differ in case from the table's name.
struct Handler {
  const char* name;
  std::function<void(const std::string&)> act;
};

// Compared in this order; the first match acts.
const std::vector<Handler>& handlers() {
  // Built once and never destroyed, like the mutex. The schedule, profile and run entries ignore
  // the received name and pass their constant as the reason.
  static const auto* table = new std::vector<Handler>{
      {ScheduleChangedNotification, [](const std::string&) { rebuildAndDecide(ScheduleChangedNotification); }},
      {ProfileChangedNotification, [](const std::string&) { restoreAndReapply(ProfileChangedNotification); }},
      {RunHushwelldNotification, [](const std::string&) { rebuildAndDecide(RunHushwelldNotification); }},
      {RingerStateNotification, ringerSwitchMoved},
      {ManualSwitchedOnNotification, manualSwitchedOn},
      {ManualProfileChangedNotification, manualProfileChanged},
      {ManualSwitchedOffNotification, manualSwitchedOff},
      {ManualModeRequestOnNotification, [](const std::string& name) { manualModeRequest(name, true); }},
      {ManualModeRequestOffNotification, [](const std::string& name) { manualModeRequest(name, false); }},
      {ByPassSilentSwitchOnNotification, [](const std::string&) { FixSilentSwitch(); }},
      {ByPassSilentSwitchOffNotification, [](const std::string&) { UnfixSilentSwitch(); }},
  };
  return *table;
}

}  // namespace

// This order differs from the handler table's. The tests pin it as the order the names are
// registered in.
const std::vector<std::string>& ObservedNotificationNames() {
  static const auto* names = new std::vector<std::string>{
      RunHushwelldNotification,         RingerStateNotification,          ByPassSilentSwitchOffNotification,
      ByPassSilentSwitchOnNotification, ManualProfileChangedNotification, ManualSwitchedOnNotification,
      ManualModeRequestOnNotification,  ManualModeRequestOffNotification, ManualSwitchedOffNotification,
      ScheduleChangedNotification,      ProfileChangedNotification,
  };
  return *names;
}

// Observation lasts only while the returned subscriptions are held, and the daemon keeps them as a
// member.
std::vector<std::unique_ptr<platform::BusSubscription>> RegisterNotification(
    platform::SystemNotificationCenter& center) {
  std::vector<std::unique_ptr<platform::BusSubscription>> subscriptions;
  for (const std::string& name : ObservedNotificationNames()) {
    subscriptions.push_back(center.observe(name, NotificationCallback));
  }
  return subscriptions;
}

// The lock keeps two deliveries from running handlers at once. A name that matches no entry does
// nothing beyond logging.
void NotificationCallback(const std::string& name) {
  std::lock_guard<std::mutex> guard(notificationsCallBackLock);
  // An empty name goes unlogged but is still compared against the table.
  if (!name.empty()) {
    logger::Log("callback " + name, logger::Info);
  }
  for (const Handler& handler : handlers()) {
    if (platform::isSameNotificationName(name, handler.name)) {
      handler.act(name);
      return;
    }
  }
}
