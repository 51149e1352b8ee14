#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/BaseDictionary.h"
#include "app/model/ScreenRows.h"

// One calendar of the handset's calendar database, as a checkmark row of the calendar-mode
// screen: ticked exactly when its row id is a key of "configs/calendars.plist".
class Calendar : public BaseDictionary {
 public:
  // The calendars of enabled stores, built once from the database.
  static const std::vector<std::shared_ptr<Calendar>>& CalendarList();
  static void InitCalenderList();
  static platform::PlistValue& MasterCalendarDict();

  static std::shared_ptr<Calendar> initWithIdentifier(const std::optional<std::string>& identifier, int calenderId,
                                                      const std::optional<std::string>& title);
  CellPointer GetCell();
  // The key is not looked at: a calendar has one value, whether it takes part.
  bool GetBoolValue(const std::string& key) override;
  // Adds or removes the calendar's entry, writes calendars.plist, then tells the daemon.
  void SetBoolValue(const std::string& key, bool value) override;

  int CalenderId() const { return calenderId; }
  const std::string& DisplayName() const { return displayName; }
  const std::string& Identifier() const { return identifier; }

  // Forgets the list and the file read (tests only).
  static void ResetForTesting();

 private:
  int calenderId = 0;
  std::string displayName;
  std::string identifier;
  bool enabled = false;
};
