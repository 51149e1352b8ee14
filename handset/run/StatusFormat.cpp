/*
 * Renders a StatusReport two ways: statusText builds aligned text blocks (handset, sounds,
 * Hushwell, then the two recent-lines lists), and statusJson writes one object through a
 * JsonWriter in much the same order, adding the ringer switch and the line lists as top-level
 * keys. Both apply the same derivations: restarts as starts minus one, only power-ups later than
 * the report's moment, and dates in local time. The JSON writers depend on call order: each
 * beginObject or beginArray is closed before its parent continues.
 */
#include "handset/run/StatusFormat.h"

#include <cstdio>
#include <sstream>

#include "handset/run/JsonWriter.h"
#include "platform/Clock.h"
#include "shared/Keys.h"

namespace handset {
namespace {

using platform::PlistType;
using platform::PlistValue;

// A missing value reads "(not set)"; booleans print as on or off, reals through std::to_string
// with six decimals (2.5 gives "2.500000"), and dates in local time; arrays, dictionaries and
// other kinds get a placeholder instead of their content.
std::string describeValue(const std::optional<PlistValue>& value) {
  if (!value) {
    return "(not set)";
  }
  switch (value->type()) {
    case PlistType::String:
      return *value->asString();
    case PlistType::Boolean:
      return *value->asBoolean() ? "on" : "off";
    case PlistType::Integer:
      return std::to_string(*value->asInteger());
    case PlistType::Real:
      return std::to_string(*value->asReal());
    case PlistType::Date:
      return platform::formatLocalTime(value->asDate()->unixSeconds());
    default:
      return "(a value of another kind)";
  }
}

// Pads the indented label to 22 characters so the values line up: "  clock" (7 characters) gets 15
// spaces, then the separating space. Longer labels are not cut, only followed by one space.
std::string row(const std::string& label, const std::string& value) {
  std::string text = "  " + label;
  if (text.size() < 22) {
    text.append(22 - text.size(), ' ');
  }
  return text + " " + value + "\n";
}

// No shift prints nothing; otherwise the sign is always shown and the seconds are rounded to whole
// ones, so 90.4 gives " (shifted +90 s from this machine)".
std::string shiftText(double shift) {
  if (shift == 0) {
    return "";
  }
  char text[64];
  std::snprintf(text, sizeof text, " (shifted %+.0f s from this machine)", shift);
  return text;
}

std::string handsetBlock(const StatusReport& report) {
  const SimulatorState& state = report.handset.state;
  std::string text = "Handset " + report.handset.root + ": running (pid " + std::to_string(report.handset.runPid) +
                     "), " + powerStateName(state.power) + "\n";
  text += row("clock", platform::formatLocalTime(report.now) + shiftText(state.clockShift));
  std::string daemon = state.daemonPid ? "running, pid " + std::to_string(*state.daemonPid) : "not running";
  // The first start is not a restart: 3 starts give 2, and 0 starts give 0 rather than -1.
  int restarts = state.daemonStarts > 0 ? state.daemonStarts - 1 : 0;
  text += row("Hushwelld", daemon + ", restarted " + std::to_string(restarts) + " time(s)");
  std::string clients;
  for (const PowerClientRecord& client : state.powerClients) {
    clients += (clients.empty() ? "pid " : ", pid ") + std::to_string(client.pid);
  }
  text += row("power clients", clients.empty() ? "none registered" : clients);
  std::string powerUps;
  // Power-ups at or before the report's moment are past and left out.
  for (double date : state.pendingPowerUps) {
    if (date > report.now) {
      powerUps += (powerUps.empty() ? "" : ", ") + platform::formatLocalTime(date);
    }
  }
  text += row("power-ups", powerUps.empty() ? "none pending" : powerUps);
  return text;
}

std::string hushwellBlock(const StatusReport& report) {
  const PlistValue& daemon = report.daemonState;
  std::string text = "Hushwell\n";
  // A missing profile id prints "none yet"; an id whose name was not found prints with "unknown
  // profile".
  auto profile = daemon.integerFor(CurrentProfileKey);
  text += row(
      CurrentProfileKey,
      profile ? std::to_string(*profile) + " (" + report.profileName.value_or("unknown profile") + ")" : "none yet");
  text += row(CurrentScheduleKey, describeSchedule(daemon.integerFor(CurrentScheduleKey), report.scheduleName));
  auto until = daemon.dateFor(DateUntilManualModeIsApplicableKey);
  // A missing manual flag counts as off; the end date is appended only when the daemon stored one.
  std::string manual = daemon.booleanFor(IsManualKey).value_or(false) ? "on" : "off";
  text += row("manual mode", manual + (until ? ", ends " + platform::formatLocalTime(until->unixSeconds()) : ""));
  text += row("bypass", daemon.booleanFor(ByPassSilentSwitchStatusKey).value_or(false) ? "on" : "off");
  // Shows the hardware switch and, when the daemon recorded what it saw, that too, so a mismatch
  // between the two is visible.
  auto seen = daemon.booleanFor(RingerToggleStatusKey);
  text += row("ringer switch", std::string(report.ringerState ? "ring" : "silent") +
                                   (seen ? std::string(", the daemon saw ") + (*seen ? "ring" : "silent") : ""));
  return text;
}

std::string linesBlock(const std::string& title, const std::vector<std::string>& lines) {
  std::string text = title + "\n";
  if (lines.empty()) {
    return text + "  (none)\n";
  }
  for (const std::string& line : lines) {
    text += "  " + line + "\n";
  }
  return text;
}

// The JSON counterpart of describeValue: values of an unsupported kind become null just like
// missing ones, and dates become local-time strings rather than numbers.
void writeValue(JsonWriter& json, const std::optional<PlistValue>& value) {
  if (!value) {
    json.null();
    return;
  }
  switch (value->type()) {
    case PlistType::String:
      json.value(*value->asString());
      break;
    case PlistType::Boolean:
      json.value(*value->asBoolean());
      break;
    case PlistType::Integer:
      json.value(*value->asInteger());
      break;
    case PlistType::Real:
      json.value(*value->asReal());
      break;
    case PlistType::Date:
      json.value(platform::formatLocalTime(value->asDate()->unixSeconds()));
      break;
    default:
      json.null();
  }
}

void writeLines(JsonWriter& json, const std::vector<std::string>& lines) {
  json.beginArray();
  for (const std::string& line : lines) {
    json.value(line);
  }
  json.endArray();
}

void writeHandset(JsonWriter& json, const StatusReport& report) {
  const SimulatorState& state = report.handset.state;
  json.key("root").value(report.handset.root).key("running").value(true);
  json.key("runPid").value(static_cast<std::int64_t>(report.handset.runPid));
  json.key("power").value(powerStateName(state.power));
  json.key("clock").value(platform::formatLocalTime(report.now)).key("clockShiftSeconds").value(state.clockShift);
  json.key("daemon").beginObject().key("pid");
  if (state.daemonPid) {
    json.value(static_cast<std::int64_t>(*state.daemonPid));
  } else {
    json.null();
  }
  json.key("restarts").value(state.daemonStarts > 0 ? state.daemonStarts - 1 : 0).endObject();
  json.key("powerClients").beginArray();
  for (const PowerClientRecord& client : state.powerClients) {
    json.beginObject().key("busName").value(client.busName).key("pid").value(static_cast<std::int64_t>(client.pid));
    json.endObject();
  }
  json.endArray().key("pendingPowerUps").beginArray();
  // The same filter as the text form: only power-ups later than the report's moment.
  for (double date : state.pendingPowerUps) {
    if (date > report.now) {
      json.value(platform::formatLocalTime(date));
    }
  }
  json.endArray();
}

void writeHushwell(JsonWriter& json, const StatusReport& report) {
  const PlistValue& daemon = report.daemonState;
  json.key("hushwell").beginObject();
  // Each key is written exactly as the daemon's file names it, and is always present, as null when
  // the file lacks it.
  for (const char* key : {CurrentProfileKey, CurrentScheduleKey, IsManualKey, DateUntilManualModeIsApplicableKey,
                          ByPassSilentSwitchStatusKey, RingerToggleStatusKey}) {
    const PlistValue* value = daemon.find(key);
    json.key(key);
    writeValue(json, value ? std::optional<PlistValue>(*value) : std::nullopt);
  }
  // The names gatherStatus resolved get keys of their own, null when none was found.
  json.key("CurrentProfileName");
  writeValue(json, report.profileName ? std::optional<PlistValue>(*report.profileName) : std::nullopt);
  json.key("CurrentScheduleName");
  writeValue(json, report.scheduleName ? std::optional<PlistValue>(*report.scheduleName) : std::nullopt);
  json.endObject();
}

}  // namespace

// Each sound row is labelled for people here, while the JSON form keys the same values by the
// system's key.
std::string statusText(const StatusReport& report) {
  std::string text = handsetBlock(report) + "Sounds in force\n";
  for (const SoundSetting& sound : report.sounds) {
    text += row(sound.label, describeValue(sound.value));
  }
  text += hushwellBlock(report);
  text += linesBlock("Recent commands (commands.log)", report.recentCommands);
  text += linesBlock("Recent preference notices (preferences.log)", report.recentPreferenceNotices);
  return text;
}

std::string statusJson(const StatusReport& report) {
  JsonWriter json;
  json.beginObject();
  writeHandset(json, report);
  json.key("sounds").beginObject();
  for (const SoundSetting& sound : report.sounds) {
    json.key(sound.key);
    writeValue(json, sound.value);
  }
  json.endObject();
  writeHushwell(json, report);
  // The hardware switch as a boolean, true meaning ring.
  json.key("RingerState").value(report.ringerState);
  json.key("recentCommands");
  writeLines(json, report.recentCommands);
  json.key("recentPreferenceNotices");
  writeLines(json, report.recentPreferenceNotices);
  json.endObject();
  return json.text() + "\n";
}

}  // namespace handset
