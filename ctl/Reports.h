#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ctl/CurrentStatus.h"
#include "ctl/DayTimeline.h"

// What hushwellctl prints: lines for people and JSON for scripts, from the same values.
namespace ctl {

// "2025-01-06T22:00:00+01:00": the local time with its offset.
std::string isoTime(double unixSeconds);
// Where a decision comes from, one word: "manual", "calendar", "schedule", "owner" (nothing
// applies) or "disabled" (the app's master switch is off).
std::string sourceWord(const MomentDecision& decision);
// Where a decision comes from, for people: `schedule "Weeknight" (1)`.
std::string sourceText(const MomentDecision& decision);

nlohmann::json timelineJson(const CalendarDate& date, const std::vector<Stretch>& stretches);
std::string timelineText(const CalendarDate& date, const std::vector<Stretch>& stretches);

nlohmann::json statusJson(const CurrentStatus& status);
std::string statusText(const CurrentStatus& status);

nlohmann::json schedulesJson();
std::string schedulesText();
nlohmann::json profilesJson();
std::string profilesText();

}  // namespace ctl
