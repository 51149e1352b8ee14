#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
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

  static powerMgmt& Instance();

  // Gives the manager the loop and bus it works on; before RegisterSource.
  void Attach(platform::RunLoop& loop, platform::HandsetBus& bus);
  // Registers for power messages, adds the periodic timer and runs the loop until it stops.
  void RegisterSource();
  // Deregisters, stops the periodic timer and stops the loop.
  void RemoveSource();
  void AddTimer();
  void UpdatePowerModeDueToChangeInCalendarSyncSettting();

  // mode 0: a timer while awake (one pending per event list); mode 1: a power-up from sleep.
  void ArrangeWakeUp(double date, int mode, const scheduleInfo& list);
  void ArrangWakeUpCallAtDateInNonSleep(double date, const scheduleInfo& list);
  void ArrangWakeUpCallAtDateInSleep(double date);

  void CallbackWhenNotInSleep();
  void RegularCallBackInNonSleep();
  void powerCallback(std::uint32_t message, std::int64_t argument);

  bool IsRepeatMode() const { return repeatTimerForCalendarSync; }
  bool HasRepeatTimer() const { return RepeatTimer != nullptr; }

 private:
  powerMgmt() = default;
  std::unique_ptr<platform::Timer> GetTimer(bool repeat);

  bool repeatTimerForCalendarSync = false;
  std::unique_ptr<platform::Timer> RepeatTimer;
  std::mutex lockObj;
  platform::RunLoop* loop_ = nullptr;
  platform::HandsetBus* bus_ = nullptr;
  std::unique_ptr<platform::PowerClient> root_port;
  // The pending awake-time wake-up of each event list, so that one list's boundary never
  // replaces the other's.
  std::map<const scheduleInfo*, std::unique_ptr<platform::Timer>> NonSleepWakeUpDueToEventTimer;
};
