#include "ctl/DayTimeline.h"

#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "daemon/calendar/calendar.h"
#include "daemon/engine/customSchedules.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/runtime/configManager.h"
#include "platform/Clock.h"
#include "shared/Ids.h"

namespace ctl {

namespace {

// More stretches than any day of schedules and meetings has; a bound against a loop.
constexpr int MostEvaluations = 2000;

// Puts the clock of the daemon's code at a moment for as long as it lives.
class ClockAtMoment {
 public:
  explicit ClockAtMoment(double moment) { platform::setFakeNow(moment); }
  ~ClockAtMoment() { platform::setFakeNow(std::nullopt); }
  ClockAtMoment(const ClockAtMoment&) = delete;
  ClockAtMoment& operator=(const ClockAtMoment&) = delete;
};

// Every instant at which an event of either list begins or ends. The manual event begins when
// it is made, which here is the moment decided; its end is manual mode's end, taken from the state.
void addBoundaries(std::set<double>& boundaries) {
  for (scheduleInfo* list : {&scheduleInfo::CalendarInstance(), &scheduleInfo::CustomScheduleInstance()}) {
    for (const auto& event : list->Events()) {
      if (!event->IsCalendarEventType() && event->EventId() == ManualEventId) {
        continue;
      }
      boundaries.insert(event->getStartDate());
      boundaries.insert(event->getEndDate());
    }
  }
}

MomentDecision decideWithBoundaries(double moment, double present, std::set<double>* boundaries) {
  ClockAtMoment clock(moment);
  MomentDecision decision;
  decision.isAppEnabled = configManager::AppEnabled();
  if (!decision.isAppEnabled) {
    return decision;
  }
  InitializeCustomList();
  // Afresh: the reader's own change detection would keep a list made for another moment.
  calendar::RebuildCalendarList();
  if (boundaries != nullptr) {
    addBoundaries(*boundaries);
    if (auto until = configManager::GetDateUntilWhichManulModeIsApplied(); until && configManager::IsManualMode()) {
      boundaries->insert(*until);
    }
  }
  decision.applicable = findApplicableProfile(moment < present ? ManualModeUse::Ignored : ManualModeUse::Counts);
  return decision;
}

}  // namespace

bool MomentDecision::sameAs(const MomentDecision& other) const {
  if (isAppEnabled != other.isAppEnabled) {
    return false;
  }
  const ApplicableProfile& mine = applicable;
  const ApplicableProfile& theirs = other.applicable;
  return mine.profileId == theirs.profileId && mine.scheduleId == theirs.scheduleId && mine.source == theirs.source &&
         mine.name == theirs.name;
}

MomentDecision decideAt(double moment, double present) {
  // The files as they stand now, not as an earlier call of this process read them.
  configManager::RefreshAll();
  return decideWithBoundaries(moment, present, nullptr);
}

std::vector<Stretch> dayTimeline(const CalendarDate& date, double present) {
  configManager::RefreshAll();
  double dayStart = startOfDay(date);
  double dayEnd = startOfNextDay(date);
  std::set<double> cuts{dayStart, dayEnd};
  if (present > dayStart && present < dayEnd) {
    cuts.insert(present);
  }
  // Each gap between two known boundaries is decided in its middle; a decision can reveal more
  // boundaries (an event that has ended is no longer read later in the day), which make new
  // gaps, until every gap has been decided.
  std::map<std::pair<double, double>, MomentDecision> decided;
  for (int evaluations = 0; evaluations < MostEvaluations;) {
    std::optional<std::pair<double, double>> open;
    for (auto at = cuts.begin(); std::next(at) != cuts.end(); ++at) {
      std::pair<double, double> gap{*at, *std::next(at)};
      if (!decided.contains(gap)) {
        open = gap;
        break;
      }
    }
    if (!open) {
      break;
    }
    std::set<double> found;
    MomentDecision decision = decideWithBoundaries((open->first + open->second) / 2, present, &found);
    ++evaluations;
    bool isSplit = false;
    for (double boundary : found) {
      if (boundary > open->first && boundary < open->second) {
        isSplit = cuts.insert(boundary).second || isSplit;
      } else if (boundary > dayStart && boundary < dayEnd) {
        (void)cuts.insert(boundary);
      }
    }
    if (!isSplit) {
      decided.emplace(*open, decision);
    }
  }

  std::vector<Stretch> stretches;
  for (auto at = cuts.begin(); std::next(at) != cuts.end(); ++at) {
    std::pair<double, double> gap{*at, *std::next(at)};
    auto known = decided.find(gap);
    // Past the bound a gap is decided as it stands.
    MomentDecision decision =
        known != decided.end() ? known->second : decideWithBoundaries((gap.first + gap.second) / 2, present, nullptr);
    if (!stretches.empty() && stretches.back().decision.sameAs(decision)) {
      stretches.back().end = gap.second;
    } else {
      stretches.push_back({gap.first, gap.second, decision});
    }
  }
  return stretches;
}

}  // namespace ctl
