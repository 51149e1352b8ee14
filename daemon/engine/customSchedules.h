#pragma once

#include <memory>
#include <string>

#include "daemon/events/BaseEvent.h"
#include "shared/TimeOfDay.h"

// Turns the user's schedules into today's events of the custom-schedule list, and keeps the
// manual event there while manual mode is on.

inline constexpr int sedondsInDay = 86400;

void InitializeCustomList();
// A new manual event: from now until the stored end of manual mode.
std::unique_ptr<BaseEvent> GetManualEvent();
void AddManulEvent();
void RemoveManulEvent();
void AddOrUpdateManulEvent();

bool FileExists(const std::string& path);
