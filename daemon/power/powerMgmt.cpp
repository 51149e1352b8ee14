#include "daemon/power/powerMgmt.h"

#include "daemon/engine/customSchedules.h"
#include "daemon/engine/scheduler.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/runtime/ValueDescription.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "platform/HandsetRoot.h"
#include "platform/bus/DirectoryWatch.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "platform/bus/PowerClient.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/Timer.h"
#include "shared/Paths.h"

namespace {

// The manager of the running daemon, while there is one.
powerMgmt* current = nullptr;

}  // namespace

powerMgmt& powerMgmt::Instance() {
  // Without a running daemon (console mode, tests of other parts) a manager with no loop stands
  // in: it arranges nothing and never decides.
  static powerMgmt* detached = new powerMgmt;
  return current != nullptr ? *current : *detached;
}

powerMgmt::powerMgmt(platform::RunLoop& loop, platform::HandsetBus& bus) : loop_(&loop), bus_(&bus) { current = this; }

powerMgmt::~powerMgmt() {
  if (current == this) {
    current = nullptr;
  }
}

void powerMgmt::RegisterSource() {
  if (loop_ == nullptr || bus_ == nullptr) {
    return;
  }
  root_port = std::make_unique<platform::PowerClient>(*bus_);
  renewalPowerUp = 0;
  // Without a power service the daemon still decides on its timers and notifications, and
  // registers once the service comes onto the bus (or comes back after ending).
  (void)root_port->registerWhenAvailable(
      [this](std::uint32_t message, std::int64_t argument) { powerCallback(message, argument); },
      [this] {
        // The new service knows nothing of the power-ups asked of the one before: the next
        // sleep asks for them again.
        renewalPowerUp = 0;
        isSleepPlanningForced = true;
        logger::Log("power service appeared, registered for power messages", logger::Info);
      });
  AddTimer();
}

void powerMgmt::RemoveSource() {
  if (root_port) {
    (void)root_port->deregister();
    root_port.reset();
  }
  RepeatTimer.reset();
  CalendarChangeWatch.reset();
  NonSleepWakeUpDueToEventTimer.clear();
  if (loop_ != nullptr) {
    loop_->stop();
  }
}

std::unique_ptr<platform::Timer> powerMgmt::GetTimer(bool repeat) {
  double now = platform::now();
  double interval = repeat ? RepeatModeInterval : NonRepeatModeDayLength - GetTimeElapsedForTheday(now);
  // The first firing is due at once: the running loop decides straight away.
  return loop_->addRepeatingTimer(now, interval, [this] { RegularCallBackInNonSleep(); });
}

void powerMgmt::AddTimer() {
  if (RepeatTimer || loop_ == nullptr) {
    return;
  }
  bool repeat = configManager::CalendarEnabled() && !repeatTimerForCalendarSync;
  RepeatTimer = GetTimer(repeat);
  if (!RepeatTimer) {
    EndForLackOfTimers("could not arm the periodic timer");
    return;
  }
  repeatTimerForCalendarSync = repeat;
  logger::Log(repeat ? "power mode changed to repeat mode" : "power mode changed to non-repeat mode", logger::Info);
  FollowCalendarChanges();
}

void powerMgmt::FollowCalendarChanges() {
  if (loop_ == nullptr) {
    return;
  }
  if (!configManager::CalendarEnabled()) {
    if (CalendarChangeWatch) {
      CalendarChangeWatch.reset();
      logger::Log("stopped watching the calendar database", logger::Info);
    }
    calendarWatchFailureLogged = false;
    return;
  }
  if (CalendarChangeWatch && CalendarChangeWatch->isActive()) {
    return;
  }
  std::string database = platform::handsetPath(CalendarDatabasePath);
  std::string::size_type slash = database.rfind('/');
  std::string directory = database.substr(0, slash);
  std::string name = database.substr(slash + 1);
  // Only the database and its journal count: the daemon's own reading of it writes nothing.
  CalendarChangeWatch = platform::DirectoryWatch::create(*loop_, directory, name, CalendarQuietPeriod,
                                                         [this] { CallbackWhenCalendarChanged(); });
  if (CalendarChangeWatch) {
    calendarWatchFailureLogged = false;
    logger::Log("watching the calendar database for changes", logger::Info);
  } else if (!calendarWatchFailureLogged) {
    calendarWatchFailureLogged = true;
    logger::Log("cannot watch the calendar database's directory; calendar changes are found by the periodic run",
                logger::Error);
  }
}

bool powerMgmt::IsWatchingCalendar() const { return CalendarChangeWatch && CalendarChangeWatch->isActive(); }

void powerMgmt::EndForLackOfTimers(const std::string& what) {
  // Without its timers the daemon would decide nothing more, or miss a boundary, in silence. Ending
  // lets the launch service start it afresh, and the new process arranges everything again.
  logger::Log(what + "; ending so that the daemon is started again", logger::Error);
  loop_->stop(1);
}

void powerMgmt::UpdatePowerModeDueToChangeInCalendarSyncSettting() {
  std::lock_guard<std::mutex> guard(lockObj);
  if (RepeatTimer && configManager::CalendarEnabled() != repeatTimerForCalendarSync) {
    RepeatTimer.reset();
    repeatTimerForCalendarSync = false;
    logger::Log("removed regular-callback", logger::Info);
    AddTimer();
  }
}

void powerMgmt::ArrangeWakeUp(double date, int mode, const scheduleInfo& list) {
  if (mode == 0) {
    ArrangWakeUpCallAtDateInNonSleep(date, list);
  } else if (mode == 1) {
    ArrangWakeUpCallAtDateInSleep(date);
  }
}

void powerMgmt::ArrangWakeUpCallAtDateInNonSleep(double date, const scheduleInfo& list) {
  logger::Log("wake up arranged during non-sleep time " + DescribeDate(date), logger::Info);
  if (loop_ == nullptr) {
    return;
  }
  // Replacing the timer may destroy the one whose callback is running now; the loop allows it.
  auto& pending = NonSleepWakeUpDueToEventTimer[&list];
  pending = loop_->addOneShotTimer(date, [this] { CallbackWhenNotInSleep(); });
  if (!pending) {
    EndForLackOfTimers("could not arm the wake-up at " + DescribeDate(date));
  }
}

void powerMgmt::ArrangWakeUpCallAtDateInSleep(double date) {
  logger::Log("wake up arranged during sleep time " + DescribeDate(date), logger::Info);
  if (root_port) {
    (void)root_port->schedulePowerUp(date);
  }
}

double powerMgmt::NextRenewalDate(double now) {
  platform::LocalTime today = platform::localTime(now);
  // Day 32 and the like are normalised into the next month.
  return platform::makeLocalTime(today.year, today.month, today.day + 1, 0, 0, 0) + RenewalDelayAfterMidnight;
}

void powerMgmt::ArrangeRenewalWakeUp() {
  double date = NextRenewalDate(platform::now());
  if (date != renewalPowerUp) {
    ArrangWakeUpCallAtDateInSleep(date);
    renewalPowerUp = date;
  }
}

void powerMgmt::BeforeDailyExit() {
  // Ending in the middle of a will-sleep: the handset is woken a moment later for the daemon
  // started again, and is told first, so that it never waits for a process that is gone.
  if (pendingSleepArgument) {
    ArrangWakeUpCallAtDateInSleep(platform::now() + RestartPowerUpDelay);
    AllowPowerChange(*pendingSleepArgument);
  }
  RemoveSource();
}

void powerMgmt::AllowPowerChange(std::int64_t argument) {
  pendingSleepArgument.reset();
  if (root_port) {
    (void)root_port->allowPowerChange(argument);
  }
}

void powerMgmt::WillSleep(std::int64_t argument) {
  pendingSleepArgument = argument;
  // The decision may end the process for the daily renewal; BeforeDailyExit then answers.
  scheduler::Instance().PerformAllActions("GoingToSleep", /*override=*/false, /*isManulModeApplicable=*/false,
                                          /*manualMode=*/false);
  (void)SetNexWakeUpEvent(1, isSleepPlanningForced);
  isSleepPlanningForced = false;
  // The lists hold only today's events: a handset asleep across midnight is woken just after it,
  // so that the renewal builds the new day's lists and plans their power-ups.
  if (configManager::AppEnabled()) {
    ArrangeRenewalWakeUp();
  }
  // Acknowledged only after deciding and planning, so the handset never sleeps in the middle of
  // applying a profile.
  AllowPowerChange(argument);
}

void powerMgmt::CallbackWhenNotInSleep() {
  logger::Log("NonSleepWakeUpDueToEvent", logger::Info);
  scheduler::Instance().PerformAllActions("NonSleepWakeupDueToEvent", /*override=*/false,
                                          /*isManulModeApplicable=*/false, /*manualMode=*/false);
}

void powerMgmt::RegularCallBackInNonSleep() {
  scheduler::Instance().PerformAllActions("RegularCallbackFromNonSleep", /*override=*/false,
                                          /*isManulModeApplicable=*/false, /*manualMode=*/false);
  FollowCalendarChanges();
}

void powerMgmt::CallbackWhenCalendarChanged() {
  logger::Log("calendar database changed", logger::Info);
  scheduler::Instance().PerformAllActions("CalendarChanged", /*override=*/false, /*isManulModeApplicable=*/false,
                                          /*manualMode=*/false);
  // A watch that ended with its directory is made again if the directory is back.
  FollowCalendarChanges();
}

void powerMgmt::powerCallback(std::uint32_t message, std::int64_t argument) {
  switch (message) {
    case platform::kIOMessageSystemWillSleep:
      WillSleep(argument);
      break;
    case platform::kIOMessageSystemHasPoweredOn:
      // The timers may have fired or been lost during sleep: arrange them again, forced.
      (void)SetNexWakeUpEvent(0, true);
      scheduler::Instance().PerformAllActions("SleepWakeup", /*override=*/false, /*isManulModeApplicable=*/false,
                                              /*manualMode=*/false);
      break;
    case platform::kIOMessageCanSystemSleep:
      if (root_port) {
        (void)root_port->allowPowerChange(argument);
      }
      break;
    default:
      break;
  }
}
