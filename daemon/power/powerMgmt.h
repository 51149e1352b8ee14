#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {
class DirectoryWatch;
class HandsetBus;
class PowerClient;
class RunLoop;
class Timer;
}  // namespace platform
class scheduleInfo;

// The daemon's clock: it takes part in the handset's sleep and wake protocol, runs the periodic
// timer that makes the daemon decide regularly, and turns the wake-ups the event lists plan into
// timers while awake or power-ups before sleep. Every firing ends in a decision.
class powerMgmt {
 public:
  static constexpr double RepeatModeInterval = 120;
  // One day and three minutes: in non-repeat mode the second firing falls at 00:03:00.
  static constexpr double NonRepeatModeDayLength = 86580;
  // The renewal power-up falls this long after the next local midnight, late like every
  // boundary, so that the first decision after it is on the new day.
  static constexpr double RenewalDelayAfterMidnight = 2;
  // Ending for the renewal at will-sleep, the daemon has the handset woken this long after, so
  // that the daemon started again gets to decide and plan the new day.
  static constexpr double RestartPowerUpDelay = 5;
  // A change of the calendar database is acted on once it has been quiet this long, so that one
  // edit of the calendar, written in several steps, makes one decision.
  static constexpr double CalendarQuietPeriod = 1;

  // The manager of the running daemon (the one the daemon made); without one, a manager with no
  // loop that arranges nothing.
  static powerMgmt& Instance();

  // A manager working on the loop and bus of the daemon that owns it.
  powerMgmt(platform::RunLoop& loop, platform::HandsetBus& bus);
  ~powerMgmt();
  powerMgmt(const powerMgmt&) = delete;
  powerMgmt& operator=(const powerMgmt&) = delete;

  // Registers for power messages (now, or as soon as the power service comes onto the bus) and
  // adds the periodic timer, whose first firing is due at once: the loop, once it runs, makes
  // the first decision straight away.
  void RegisterSource();
  // Deregisters, stops the periodic timer and stops the loop.
  void RemoveSource();
  void AddTimer();
  void UpdatePowerModeDueToChangeInCalendarSyncSettting();
  // While calendar events are used, watches the calendar database's directory and decides again
  // shortly after the database changes; otherwise stops watching. Tried again at every periodic
  // firing while the directory cannot be watched.
  void FollowCalendarChanges();
  bool IsWatchingCalendar() const;

  // mode 0: a timer while awake (one pending per event list); mode 1: a power-up from sleep.
  void ArrangeWakeUp(double date, int mode, const scheduleInfo& list);
  void ArrangWakeUpCallAtDateInNonSleep(double date, const scheduleInfo& list);
  void ArrangWakeUpCallAtDateInSleep(double date);

  // When the renewal power-up is due for a will-sleep at `now`: just after the next local
  // midnight (on a day whose midnight daylight saving skips, just after the day's first moment).
  static double NextRenewalDate(double now);

  void CallbackWhenNotInSleep();
  void RegularCallBackInNonSleep();
  void CallbackWhenCalendarChanged();
  void powerCallback(std::uint32_t message, std::int64_t argument);
  // Runs just before the daily self-exit: answers a will-sleep in progress and lets go of the
  // loop's sources.
  void BeforeDailyExit();

  bool IsRepeatMode() const { return repeatTimerForCalendarSync; }
  bool HasRepeatTimer() const { return RepeatTimer != nullptr; }

 private:
  powerMgmt() = default;
  std::unique_ptr<platform::Timer> GetTimer(bool repeat);
  void WillSleep(std::int64_t argument);
  void ArrangeRenewalWakeUp();
  void AllowPowerChange(std::int64_t argument);
  // Logs that a timer could not be armed and stops the loop with a failure status.
  void EndForLackOfTimers(const std::string& what);

  bool repeatTimerForCalendarSync = false;
  std::unique_ptr<platform::Timer> RepeatTimer;
  std::unique_ptr<platform::DirectoryWatch> CalendarChangeWatch;
  // The last attempt to watch the calendar failed and said so: the next failure is not logged.
  bool calendarWatchFailureLogged = false;
  std::mutex lockObj;
  platform::RunLoop* loop_ = nullptr;
  platform::HandsetBus* bus_ = nullptr;
  std::unique_ptr<platform::PowerClient> root_port;
  // The argument of a will-sleep being handled, until it is acknowledged.
  std::optional<std::int64_t> pendingSleepArgument;
  // The renewal power-up asked for last; asked for again only for another date, or from a
  // power service that started since.
  double renewalPowerUp = 0;
  // A power service that started since the last sleep has none of the power-ups asked before.
  bool isSleepPlanningForced = false;
  // The pending awake-time wake-up of each event list, so that one list's boundary never
  // replaces the other's.
  std::map<const scheduleInfo*, std::unique_ptr<platform::Timer>> NonSleepWakeUpDueToEventTimer;
};
