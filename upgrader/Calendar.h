#pragma once

#include <optional>
#include <string>
#include <vector>

// The upgrader's calendar record: fills the list of calendars to watch with every calendar of
// every enabled store when the owner has picked none yet.
class Calendar {
 public:
  // Builds the list once per run, unless the calendars file already has an entry. Each calendar
  // found is switched on at once: its entry is added and the file written.
  static void InitCalenderList();
  // The records built by the last InitCalenderList.
  static const std::vector<Calendar>& CalendarList();

  static Calendar initWithIdentifier(const std::optional<std::string>& identifier, int calenderId);

  int CalenderId() const { return calenderId; }
  const std::string& DisplayName() const { return displayName; }
  const std::string& Identifier() const { return identifier; }
  bool IsEnabled() const { return enabled; }

 private:
  int calenderId = 0;
  std::string displayName;
  std::string identifier;
  bool enabled = false;
};
