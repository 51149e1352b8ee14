#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "handset/run/ClockShift.h"
#include "tests/e2e/SimulatedHandset.h"
#include "tests/fixtures/RunProcess.h"

// Running hushwellctl on a simulated handset, on the handset's own clock.
namespace e2e {

// Runs `hushwellctl ARGUMENTS...` with the handset's root, bus and time zone; while the handset
// runs on a shifted clock, the tool runs on the same one.
inline fixtures::ProcessOutcome hushwellctl(const SimulatedHandset& phone, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), builtProgram("ctl/hushwellctl"));
  fixtures::ProcessOptions options{.environment = phone.environment()};
  options.environment.push_back("HUSHWELL_ROOT=" + phone.root());
  auto state = phone.state();
  if (state) {
    options.environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + state->busAddress);
    if (state->clockShift != 0) {
      auto timers = handset::findClockShiftTimers();
      if (timers) {
        for (const std::string& entry : handset::shiftedClockEnvironment(std::lround(state->clockShift), *timers)) {
          options.environment.push_back(entry);
        }
      }
    }
  }
  return fixtures::runProcess(arguments, options);
}

inline std::optional<nlohmann::json> parsedJson(const std::string& text) {
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  return value.is_discarded() ? std::nullopt : std::optional<nlohmann::json>(value);
}

// The instant of "YYYY-MM-DDTHH:MM:SS+HH:MM"; none when the text is not of that form.
inline std::optional<double> instantOfIsoTime(const std::string& text) {
  int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
  char sign;
  if (text.size() != 25 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &year, &month, &day, &hour,
                                       &minute, &second, &sign, &offsetHours, &offsetMinutes) != 9) {
    return std::nullopt;
  }
  // Days from 1970-01-01 to the civil date (the proleptic Gregorian calendar).
  int y = month <= 2 ? year - 1 : year;
  int era = (y >= 0 ? y : y - 399) / 400;
  int yearOfEra = y - era * 400;
  int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  double days = era * 146097.0 + dayOfEra - 719468;
  double offset = (offsetHours * 3600.0 + offsetMinutes * 60.0) * (sign == '-' ? -1 : 1);
  return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}

}  // namespace e2e
