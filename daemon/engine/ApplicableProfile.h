#pragma once

#include <optional>
#include <string>

#include "shared/Ids.h"

// What should be in force at this moment and why, found from the settings and the two event
// lists as they stand. Finding it writes nothing: the decision stores and applies the answer,
// and a reader (the control tool) only shows it.

enum class ProfileSource {
  OwnersSettings,  // nothing applies: the owner's own settings
  ManualMode,
  CalendarEvent,
  Schedule,
};

struct ApplicableProfile {
  int profileId = DefaultProfileId;
  // A user schedule's id, CalenderScheduleId, ManualEventId, or none applicable.
  int scheduleId = DefaultScheduleIdWhenNoScheduleIsApplicable;
  ProfileSource source = ProfileSource::OwnersSettings;
  // The schedule's name or the calendar event's title; empty otherwise.
  std::string name;
  // When the running event or manual mode ends; none for the owner's settings.
  std::optional<double> until;
  // Manual mode is stored as on but its end has passed (or is missing): the decision switches it
  // off. Its event has already left the custom-schedule list.
  bool hasManualModeExpired = false;
};

// Whether manual mode counts. A reader looking at moments before the present passes Ignored:
// manual mode stored now says nothing of what held then. Ignoring it takes the manual event out
// of the custom-schedule list.
enum class ManualModeUse { Counts, Ignored };

// Manual mode with a future end first, then in automatic mode the running calendar event, else
// the running custom-schedule event with the earliest start. The app's master switch is the
// caller's to check. The walk drops events that are over from the lists, as every walk does.
ApplicableProfile findApplicableProfile(ManualModeUse manualMode = ManualModeUse::Counts);
