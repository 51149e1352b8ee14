#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "daemon/calendar/calendar.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/runtime/logger.h"
#include "tests/fixtures/CalendarFixture.h"
#include "tests/support/daemon/EngineTestClock.h"
#include "tests/support/daemon/ProfileTestHandset.h"

// A handset root for the calendar reader: settings with calendar use on, a calendar database with
// a ticked and an unticked calendar, the calendars file, a pinned clock on Monday 2026-12-14 in
// Berlin, and the log readable. Both files start an hour old, so that only what a test changes
// counts as a change.
class CalendarTestHandset {
 public:
  static constexpr int CalendarProfileId = 3;

  static double at(int hour, int minute = 0, int second = 0) {
    return EngineTestClock::at(2026, 12, 14, hour, minute, second);
  }

  CalendarTestHandset() {
    clock.set(at(10, 30));
    logger::initLogger("D");
    settings.set("AppEnabled", true);
    settings.set("AutomaticEnabled", true);
    // A run with calendar use off forgets whatever an earlier test left in the reader.
    set("CalSyncEnabled", false);
    calendar::Refresh();
    settings.set("CalendarProfile", CalendarProfileId);
    set("CalSyncEnabled", true);
    platform::makeDirectories(platform::parentDirectory(platform::handsetPath(CalendarDatabasePath)));
    database.emplace(platform::handsetPath(CalendarDatabasePath));
    std::int64_t store = database->addStore("Default");
    ticked = database->addCalendar(store, "Home");
    unticked = database->addCalendar(store, "Work");
    writeCalendars({std::to_string(ticked)});
    ageFiles();
  }
  ~CalendarTestHandset() {
    logger::setLevelMask(logger::LogLevel);
    scheduleInfo::CalendarInstance().Clear();
  }

  struct Event {
    std::string summary;
    double start = at(10);
    double end = at(11);
    std::optional<std::int64_t> calendarId;  // none: the ticked calendar
    std::int64_t availability = handset::AvailabilityBusy;
    std::optional<std::string> notes;
  };
  // Adds an event without changing the file's time: a test says itself when the database changed.
  std::int64_t add(const Event& event) {
    auto keepTime = platform::modificationTime(platform::handsetPath(CalendarDatabasePath));
    std::int64_t id = database->addEvent({.calendarId = event.calendarId.value_or(ticked),
                                          .summary = event.summary,
                                          .description = event.notes,
                                          .start = event.start,
                                          .end = event.end,
                                          .availability = event.availability});
    if (keepTime) {
      (void)setModificationTime(CalendarDatabasePath, *keepTime);
    }
    return id;
  }

  void set(const char* key, platform::PlistValue value) {
    settings.set(key, std::move(value));
    platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings);
    configManager::Refresh();
  }
  // Writes the calendars file; the file keeps its time when it had one.
  void writeCalendars(const std::vector<std::string>& keys) {
    auto keepTime = platform::modificationTime(platform::handsetPath(CalendarsFilePath));
    platform::PlistValue calendars = platform::PlistValue::dictionary();
    for (const std::string& key : keys) {
      platform::PlistValue entry = platform::PlistValue::dictionary();
      entry.set("name", "calendar " + key);
      calendars.set(key, entry);
    }
    platform::writePlistAtomically(platform::handsetPath(CalendarsFilePath), calendars);
    if (keepTime) {
      (void)setModificationTime(CalendarsFilePath, *keepTime);
    }
  }

  static bool setModificationTime(const char* handsetFile, double when) {
    timespec times[2];
    times[0].tv_sec = static_cast<time_t>(std::floor(when));
    times[0].tv_nsec = static_cast<long>((when - std::floor(when)) * 1e9);
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, platform::handsetPath(handsetFile).c_str(), times, 0) == 0;
  }
  void ageFiles() {
    (void)setModificationTime(CalendarDatabasePath, platform::now() - 3600);
    (void)setModificationTime(CalendarsFilePath, platform::now() - 3600);
  }
  // A minute passes; the file was written half a minute before its end.
  bool changeLater(const char* handsetFile) {
    platform::advanceFakeNow(60);
    return setModificationTime(handsetFile, platform::now() - 30);
  }
  // Rebuilds at the next run, whatever the files' times: calendar use off, then on again.
  void forgetTheList() {
    set("CalSyncEnabled", false);
    calendar::Refresh();
    set("CalSyncEnabled", true);
  }

  // The names of the events in the calendar list, sorted.
  static std::vector<std::string> eventNames() {
    std::vector<std::string> names;
    for (const auto& event : scheduleInfo::CalendarInstance().Events()) {
      names.push_back(event->Name());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The messages of a level's current log file, without the time each line ends with.
  static std::vector<std::string> logged(const char* fileFormat) {
    char path[256];
    std::snprintf(path, sizeof path, fileFormat, "D");
    std::vector<std::string> messages;
    if (auto lines = platform::readPlist(platform::handsetPath(path))) {
      for (const auto& line : lines->items()) {
        std::string text = line.asString().value_or("");
        const std::size_t timeLength = std::string("2026-12-14 10:30:00 +0100").size();
        messages.push_back(text.substr(0, text.size() > timeLength ? text.size() - timeLength : 0));
      }
    }
    return messages;
  }
  static bool hasLogged(const char* fileFormat, const std::string& message) {
    auto messages = logged(fileFormat);
    return std::find(messages.begin(), messages.end(), message) != messages.end();
  }

  ProfileTestHandset handset;
  EngineTestClock clock;
  platform::PlistValue settings = platform::PlistValue::dictionary();
  std::optional<fixtures::CalendarFixture> database;
  std::int64_t ticked = 0;
  std::int64_t unticked = 0;
};
