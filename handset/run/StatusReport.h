#pragma once

#include <optional>
#include <string>
#include <vector>

#include "handset/run/RunningHandset.h"
#include "platform/PlistValue.h"

namespace handset {

// One sound setting of the system as it is in force now.
struct SoundSetting {
  std::string label;                          // for people: "ring tone"
  std::string key;                            // the system's key: "ringtone"
  std::optional<platform::PlistValue> value;  // none when the file or key is missing
};

// Everything `handset status` shows, read from the handset's files at one moment.
struct StatusReport {
  RunningHandset handset;
  double now = 0;  // on the handset's clock
  std::vector<SoundSetting> sounds;
  // The daemon's state file, and the names it refers to.
  platform::PlistValue daemonState;
  std::optional<std::string> profileName;
  std::optional<std::string> scheduleName;
  bool ringerState = true;  // the hardware switch: true = ring
  std::vector<std::string> recentCommands;
  std::vector<std::string> recentPreferenceNotices;
};

StatusReport gatherStatus(const RunningHandset& handset);

// What a "CurrentSchedule" value means: a schedule's name, or one of the well-known ids.
std::string describeSchedule(std::optional<std::int64_t> id, const std::optional<std::string>& name);

}  // namespace handset
