#include "daemon/engine/scheduler.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

#include "daemon/calendar/calendar.h"
#include "daemon/engine/ApplicableProfile.h"
#include "daemon/engine/customSchedules.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/profiles/settingsManager.h"
#include "daemon/runtime/DaemonOutlets.h"
#include "daemon/runtime/ValueDescription.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "shared/Ids.h"
#include "shared/Notifications.h"

namespace {

std::function<void()>& beforeExit() {
  static auto* handler = new std::function<void()>;
  return *handler;
}

std::string text(int number) { return std::to_string(number); }

// The failure's type as its name is written in the code.
std::string failureName(const std::exception& failure) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(failure).name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : typeid(failure).name();
}

}  // namespace

scheduler& scheduler::Instance() {
  static scheduler* instance = new scheduler;
  return *instance;
}

scheduler::scheduler() : appStartTime(platform::now()) {}

void scheduler::SetBeforeExit(std::function<void()> handler) { beforeExit() = std::move(handler); }

void scheduler::PerformAllActions(const std::string& reason, bool override, bool isManulModeApplicable, bool manualMode,
                                  std::optional<double> manualModeDate) {
  {
    std::lock_guard<std::mutex> guard(completeLock);
    try {
      logger::Log(reason, logger::Info);
      if (isManulModeApplicable) {
        logger::Log("setting manual mode " + text(manualMode), logger::Info);
        // A manual mode without an end is off, and stored as off before anything else happens:
        // were "isManual" left on, a daily exit in this very decision would let the next start
        // give it the start-up default end, a whole day of silence nobody asked for.
        configManager::SetManualMode(manualMode && manualModeDate.has_value());
        if (manualMode) {
          logger::Log("setting manual mode date " + (manualModeDate ? DescribeDate(*manualModeDate) : "(null)"),
                      logger::Info);
          if (manualModeDate) {
            configManager::SetDateUntilWhichManulModeIsApplied(*manualModeDate);
            AddOrUpdateManulEvent();
          } else {
            configManager::RemoveDateUntilWhichManulModeIsApplied();
            RemoveManulEvent();
          }
        } else {
          RemoveManulEvent();
        }
      }
      Run(reason, override);
      if (!override) {
        (void)SetNexWakeUpEvent(0);
      }
      PrintAllList();
    } catch (const std::exception& failure) {
      logger::Log("Fatal error, name: " + failureName(failure) + ", reason: " + failure.what(), logger::Error);
      throw;
    }
  }
  logger::Log("done PerformAllActions", logger::Info);
}

void scheduler::Run(const std::string& reason, bool overide) { (void)UpdateSettings(overide); }

bool scheduler::UpdateSettings(bool override) {
  int currentSchedule = configManager::GetCurrentApplicableScheduleValueInPlist();
  bool isAppEnabled = !override && configManager::AppEnabled();
  int currentProfile = configManager::CurrentProfile();
  int applicableProfile = DefaultProfileId;
  int applicableSchedule = DefaultScheduleIdWhenNoScheduleIsApplicable;

  if (!isAppEnabled) {
    // Disabled (or overridden): the user's own settings, and nothing else happens.
    if (currentProfile != DefaultProfileId) {
      settingsManager::ApplyProfile(DefaultProfileId, currentProfile);
    }
  } else {
    KillItIfRequired();
    SyncWithExternalSystem();
    ApplicableProfile applicable = findApplicableProfile();
    if (applicable.hasManualModeExpired) {
      configManager::SetManualMode(false);
    }
    applicableProfile = applicable.profileId;
    applicableSchedule = applicable.scheduleId;
    if (applicable.source != ProfileSource::ManualMode && configManager::IsAutomaticMode()) {
      logger::Log("current profile " + text(currentProfile) + ", applicable profile " + text(applicableProfile) +
                      ". current schedule:" + text(currentSchedule) +
                      ", applicable schedule:" + text(applicableSchedule),
                  logger::Info);
    }
    if (applicableSchedule != currentSchedule) {
      configManager::SetCurrentApplicableSchedule(applicableSchedule);
      PostNotification(ActiveScheduleChangedNotification);
    }
    if (applicableProfile != currentProfile) {
      // A change always passes through the user's own settings, so that the new profile lands
      // on them and not on the old profile's.
      settingsManager::ApplyProfile(DefaultProfileId, currentProfile);
      if (applicableProfile != DefaultProfileId) {
        settingsManager::ApplyProfile(applicableProfile, DefaultProfileId);
      }
      PostNotification(StatusChangedNotification);
    }
  }
  logger::Log("values: isAppEnabled:" + text(isAppEnabled) + ", isManulMode:" + text(configManager::IsManualMode()) +
                  ", isAutomaticMode:" + text(configManager::IsAutomaticMode()) +
                  ", profile:" + text(applicableProfile),
              logger::Info);
  return true;
}

void scheduler::SyncWithExternalSystem() { calendar::Refresh(); }

void scheduler::KillItIfRequired() {
  if (IsDailyExitDue()) {
    if (beforeExit()) {
      beforeExit()();
    }
    std::exit(0);
  }
}

bool scheduler::IsDailyExitDue() const { return IsDailyExitDue(appStartTime, platform::now()); }

bool scheduler::IsDailyExitDue(double startTime, double now) {
  // The whole seconds since the most recent local midnight. Counted from the midnight itself
  // rather than from the wall-clock reading, so that a day that daylight saving shortens or
  // lengthens (or whose midnight it skips) still begins at its real start.
  double midnight = platform::startOfLocalDay(now);
  double elapsed = std::floor(now) - midnight;
  // About one second before that midnight; now keeps its fraction of a second.
  double threshold = now - (elapsed + 1);
  return startTime - threshold < 0;
}
