// Calendar events silence a simulated handset: an event of a ticked calendar outranks a running
// schedule and hands back to it when it ends; events of unticked calendars, or marked free, do
// nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "platform/Clock.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Paths.h"
#include "tests/e2e/DaemonTesting.h"
#include "tests/e2e/SimulatedHandset.h"

namespace {

using e2e::SimulatedHandset;
using platform::PlistValue;

constexpr const char* Zone = "Europe/Berlin";
constexpr double BoundaryTimeout = 40;
// The sample calendar's account store holds "Work"; the local store holds "Home".
constexpr const char* TickedCalendar = "Work";

// 2025-01-06 is a Monday. A schedule from 09:00 to 12:00 with a profile of its own runs all
// morning; calendar mode is on with the silent profile, and only the "Work" calendar is ticked.
void prepareMorning(SimulatedHandset& phone, const std::vector<std::vector<std::string>>& events) {
  auto settings = phone.plist(SettingsFilePath);
  settings.set(AutomaticEnabledKey, true);
  settings.set(CalSyncEnabledKey, true);
  settings.set(CalendarProfileKey, 1);
  ASSERT_TRUE(phone.writePlist(SettingsFilePath, settings));
  auto profiles = phone.plist(ProfilesFilePath);
  PlistValue meeting = *profiles.find("1");
  meeting.set(NameKey, "Meeting");
  meeting.set(CallEnabledKey, true);
  profiles.set("2", meeting);
  ASSERT_TRUE(phone.writePlist(ProfilesFilePath, profiles));
  e2e::writeSchedule(phone,
                     {.name = "Morning", .startTime = 9 * 3600, .endTime = 12 * 3600, .days = {2}, .profile = 2});

  PlistValue calendars;
  PlistValue entry;
  entry.set(CalendarIdentifierKey, "");
  std::string id = e2e::calendarRowId(phone, TickedCalendar);
  ASSERT_FALSE(id.empty()) << phone.handset({"calendar", "list"}).output;
  calendars.set(id, entry);
  ASSERT_TRUE(phone.writePlist(CalendarsFilePath, calendars));

  for (const auto& event : events) {
    std::vector<std::string> command{"calendar", "add"};
    command.insert(command.end(), event.begin(), event.end());
    auto added = phone.handset(command);
    ASSERT_EQ(added.exitStatus, 0) << added.errors;
  }
}

bool hasState(const SimulatedHandset& phone, int schedule, int profile) {
  auto state = phone.plist(DaemonSettingsFilePath);
  return state.integerFor(CurrentScheduleKey) == schedule && state.integerFor(CurrentProfileKey) == profile;
}

// How often the process was switched out so far (by waiting or by the scheduler), from the
// kernel's count; none when it cannot be read.
std::optional<long> contextSwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  long total = 0;
  int found = 0;
  while (std::getline(status, line)) {
    for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
      if (line.rfind(key, 0) == 0) {
        total += std::stol(line.substr(std::string(key).size()));
        ++found;
      }
    }
  }
  return found == 2 ? std::optional<long>(total) : std::nullopt;
}

class DaemonCalendar : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", Zone, 1);
    ::tzset();
  }
};

TEST_F(DaemonCalendar, TickedCalendarEventOutranksTheScheduleAndHandsBack) {
  SimulatedHandset phone({.at = "2025-01-06 09:59:50", .timeZone = Zone, .beforeRun = [](SimulatedHandset& p) {
                            prepareMorning(p, {{"--title", "Review", "--calendar", TickedCalendar, "--start",
                                                "2025-01-06 10:00", "--end", "2025-01-06 11:00"}});
                          }});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return hasState(phone, 1, 2); }, BoundaryTimeout))
      << "the schedule runs first\n"
      << phone.diagnostics();

  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return hasState(phone, CalenderScheduleId, 1); }, BoundaryTimeout))
      << phone.diagnostics();
  EXPECT_GE(phone.now(), platform::makeLocalTime(2025, 1, 6, 10, 0, 2));
  EXPECT_EQ(e2e::ringtone(phone), e2e::SilentRingtone);

  ASSERT_TRUE(phone.runAgain("2025-01-06 10:59:50")) << phone.failure();
  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return hasState(phone, 1, 2); }, BoundaryTimeout))
      << phone.diagnostics();
  EXPECT_GE(phone.now(), platform::makeLocalTime(2025, 1, 6, 11, 0, 2));
}

TEST_F(DaemonCalendar, UntickedOrFreeEventsDoNothing) {
  SimulatedHandset phone({.at = "2025-01-06 09:59:56", .timeZone = Zone, .beforeRun = [](SimulatedHandset& p) {
                            prepareMorning(
                                p, {{"--title", "Dentist", "--calendar", "Home", "--start", "2025-01-06 10:00", "--end",
                                     "2025-01-06 11:00"},
                                    {"--title", "Focus time", "--calendar", TickedCalendar, "--start",
                                     "2025-01-06 10:00", "--end", "2025-01-06 11:00", "--availability", "free"}});
                          }});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return hasState(phone, 1, 2); }, BoundaryTimeout))
      << phone.diagnostics();
  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return phone.now() >= platform::makeLocalTime(2025, 1, 6, 10, 0, 6); },
                                          BoundaryTimeout));
  EXPECT_TRUE(hasState(phone, 1, 2)) << phone.diagnostics();
}

// The periodic calendar run comes every 120 s; an event added for now must silence the handset
// long before, from the change of the database alone. Without changes the daemon sleeps.
TEST_F(DaemonCalendar, AnEventAddedForNowSilencesAtOnceAndAnIdleDaemonSleeps) {
  SimulatedHandset phone(
      {.at = "2025-01-06 07:00:00", .timeZone = Zone, .beforeRun = [](SimulatedHandset& p) { prepareMorning(p, {}); }});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  // Up means the daemon reached its loop, and its watch was armed before that.
  EXPECT_FALSE(hasState(phone, CalenderScheduleId, 1));

  auto added = phone.handset({"calendar", "add", "--title", "Call", "--calendar", TickedCalendar, "--start",
                              "2025-01-06 07:00", "--end", "2025-01-06 08:00"});
  ASSERT_EQ(added.exitStatus, 0) << added.errors;
  // Well inside the periodic run's 120 s: only the watch can have brought it.
  ASSERT_TRUE(SimulatedHandset::waitUntil([&] { return hasState(phone, CalenderScheduleId, 1); }, 20))
      << phone.diagnostics();
  EXPECT_EQ(e2e::ringtone(phone), e2e::SilentRingtone);

  // Nothing changes for the next 30 s (the event ends at 08:00, the schedule starts at 09:00, the
  // periodic run is due 120 s after the start): the daemon is never woken.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  auto pid = phone.daemonPid();
  ASSERT_TRUE(pid);
  auto before = contextSwitches(*pid);
  ASSERT_TRUE(before);
  std::this_thread::sleep_for(std::chrono::seconds(30));
  auto after = contextSwitches(*pid);
  ASSERT_TRUE(after);
  EXPECT_EQ(*after, *before) << phone.diagnostics();
}

}  // namespace
