// hushwellctl on simulated handsets: the day it prints is what the daemon applies at each of its
// stretches; manual mode from the shell reaches the daemon as the app's does; bad input changes
// nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"
#include "tests/e2e/BusRecorder.h"
#include "tests/e2e/CtlTesting.h"
#include "tests/e2e/DaemonTesting.h"
#include "tests/e2e/E2eTesting.h"
#include "tests/e2e/SimulatedHandset.h"

namespace {

using e2e::SimulatedHandset;
using nlohmann::json;
using platform::PlistValue;

constexpr double DecisionTimeout = 40;
// Never a schedule's id: a daemon started over it always records what it finds.
constexpr int NoScheduleYet = 12345;

void useZone(const std::string& zone) {
  ::setenv("TZ", zone.c_str(), 1);
  ::tzset();
}

// A second profile, "Meeting", that lets calls ring.
void addMeetingProfile(SimulatedHandset& phone) {
  auto profiles = phone.plist(ProfilesFilePath);
  PlistValue meeting = *profiles.find("1");
  meeting.set(NameKey, "Meeting");
  meeting.set(CallEnabledKey, true);
  profiles.set("2", meeting);
  ASSERT_TRUE(phone.writePlist(ProfilesFilePath, profiles));
}

void writeSchedules(SimulatedHandset& phone, const std::vector<fixtures::ScheduleSpec>& schedules) {
  ASSERT_TRUE(phone.writePlist(ScheduleFilePath, fixtures::scheduleList(schedules)));
}

// Ticks the calendar of that title, as its row id stands in `handset calendar list`.
void tickCalendar(SimulatedHandset& phone, const std::string& title) {
  std::string id = e2e::calendarRowId(phone, title);
  ASSERT_FALSE(id.empty()) << phone.handset({"calendar", "list"}).output;
  PlistValue calendars = PlistValue::dictionary();
  calendars.set(id, PlistValue::dictionary());
  ASSERT_TRUE(phone.writePlist(CalendarsFilePath, calendars));
}

void switchOn(SimulatedHandset& phone, bool withCalendars) {
  auto settings = phone.plist(SettingsFilePath);
  settings.set(AutomaticEnabledKey, true);
  settings.set(CalSyncEnabledKey, withCalendars);
  settings.set(CalendarProfileKey, 1);
  ASSERT_TRUE(phone.writePlist(SettingsFilePath, settings));
}

std::string localText(double when) { return platform::formatLocalTime(when).substr(0, 19); }

// Starts the daemon afresh at the moment and waits for its decision there; profile comes in as
// the profile expected and goes out as the profile applied.
testing::AssertionResult daemonDecidesAt(SimulatedHandset& phone, double moment, int& schedule, int& profile) {
  if (!phone.stop()) {
    return testing::AssertionFailure() << "the handset did not stop";
  }
  auto state = phone.plist(DaemonSettingsFilePath);
  state.set(CurrentScheduleKey, NoScheduleYet);
  (void)phone.writePlist(DaemonSettingsFilePath, state);
  if (!phone.runAgain(localText(moment))) {
    return testing::AssertionFailure() << phone.failure();
  }
  // The profile is recorded after the schedule; both must have settled.
  bool hasDecided = SimulatedHandset::waitUntil(
      [&] {
        auto now = phone.plist(DaemonSettingsFilePath);
        return now.integerFor(CurrentScheduleKey).value_or(0) != NoScheduleYet;
      },
      DecisionTimeout);
  if (!hasDecided) {
    return testing::AssertionFailure() << "no decision at " << localText(moment) << "\n" << phone.diagnostics();
  }
  // The profile is recorded once applied, after the schedule: it is waited for, and read as it
  // stands when the wait runs out.
  (void)SimulatedHandset::waitUntil(
      [&] { return phone.plist(DaemonSettingsFilePath).integerFor(CurrentProfileKey).value_or(0) == profile; },
      DecisionTimeout / 4);
  auto decided = phone.plist(DaemonSettingsFilePath);
  schedule = static_cast<int>(decided.integerFor(CurrentScheduleKey).value_or(0));
  profile = static_cast<int>(decided.integerFor(CurrentProfileKey).value_or(0));
  return testing::AssertionSuccess();
}

struct TimelineCase {
  const char* label;
  const char* zone;
  const char* date;
  // The moment at which `today` runs (and "now" for manual mode).
  const char* present;
  bool withCalendars;
  std::vector<fixtures::ScheduleSpec> schedules;
  // `handset calendar add` arguments.
  std::vector<std::vector<std::string>> events;
  // `hushwellctl silent` arguments; none: manual mode stays off.
  std::vector<std::string> silent;
  // The stretches `today` must print, as "HH:MM-HH:MM source profile".
  std::vector<std::string> expected;
};

// Cases print as their label, in test names and failures.
void PrintTo(const TimelineCase& c, std::ostream* out) { *out << c.label; }

std::string stretchLine(const json& stretch) {
  auto start = e2e::instantOfIsoTime(stretch["start"].get<std::string>());
  auto end = e2e::instantOfIsoTime(stretch["end"].get<std::string>());
  std::string to = localText(*end).substr(11, 5);
  return localText(*start).substr(11, 5) + "-" + (to == "00:00" ? "24:00" : to) + " " +
         stretch["source"].get<std::string>() + " " + std::to_string(stretch["profile"]["id"].get<int>());
}

class TimelineAgainstDaemon : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(TimelineAgainstDaemon, EveryStretchIsWhatTheDaemonApplies) {
  const TimelineCase& c = GetParam();
  useZone(c.zone);
  SimulatedHandset phone({.at = c.present, .timeZone = c.zone, .beforeRun = [&](SimulatedHandset& p) {
                            addMeetingProfile(p);
                            switchOn(p, c.withCalendars);
                            writeSchedules(p, c.schedules);
                            if (c.withCalendars) {
                              tickCalendar(p, "Work");
                            }
                            for (const auto& event : c.events) {
                              std::vector<std::string> command{"calendar", "add"};
                              command.insert(command.end(), event.begin(), event.end());
                              auto added = p.handset(command);
                              ASSERT_EQ(added.exitStatus, 0) << added.errors;
                            }
                          }});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  if (!c.silent.empty()) {
    std::vector<std::string> command{"silent"};
    command.insert(command.end(), c.silent.begin(), c.silent.end());
    auto silenced = e2e::hushwellctl(phone, command);
    ASSERT_EQ(silenced.exitStatus, 0) << silenced.errors;
  }
  double present = phone.now();
  auto today = e2e::hushwellctl(phone, {"today", "--date", c.date, "--json"});
  ASSERT_EQ(today.exitStatus, 0) << today.errors;
  auto timeline = e2e::parsedJson(today.output);
  ASSERT_TRUE(timeline.has_value()) << today.output;
  std::vector<std::string> lines;
  for (const json& stretch : (*timeline)["stretches"]) {
    lines.push_back(stretchLine(stretch));
  }
  EXPECT_EQ(lines, c.expected) << today.output;

  for (const json& stretch : (*timeline)["stretches"]) {
    double start = *e2e::instantOfIsoTime(stretch["start"].get<std::string>());
    double end = *e2e::instantOfIsoTime(stretch["end"].get<std::string>());
    // Before the present manual mode was not yet on; the daemon cannot be asked about that.
    if (end <= present + 60) {
      continue;
    }
    start = std::max(start, present + 60);
    double moment = std::floor((start + end) / 2);
    int schedule = 0;
    int profile = stretch["profile"]["id"].get<int>();
    ASSERT_TRUE(daemonDecidesAt(phone, moment, schedule, profile));
    EXPECT_EQ(schedule, stretch["schedule"].get<int>()) << "at " << localText(moment) << ": " << stretch.dump();
    EXPECT_EQ(profile, stretch["profile"]["id"].get<int>()) << "at " << localText(moment) << ": " << stretch.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Days, TimelineAgainstDaemon,
    ::testing::Values(
        // 2025-03-30, a Sunday, is 23 hours long in Berlin. The Saturday-night schedule runs into
        // it; a weekly rehearsal set a week earlier (before the change) recurs at its local time.
        TimelineCase{
            "DaylightSavingSundayInBerlin",
            "Europe/Berlin",
            "2025-03-30",
            "2025-03-29 12:00:00",
            true,
            {{.name = "Saturday night", .startTime = 22 * 3600, .endTime = 7 * 3600, .days = {7}},
             {.name = "Sunday lunch", .startTime = 12 * 3600, .endTime = 14 * 3600, .profile = 2, .days = {1}}},
            {{"--title", "Choir", "--calendar", "Work", "--start", "2025-03-23 17:00", "--end", "2025-03-23 18:00",
              "--repeat", "weekly"}},
            {},
            {"00:00-07:00 schedule 1", "07:00-12:00 owner 0", "12:00-14:00 schedule 2", "14:00-17:00 owner 0",
             "17:00-18:00 calendar 1", "18:00-24:00 owner 0"}},
        // A Monday in New York: manual mode with the meeting profile from ten to three outranks
        // the weeknight schedule that starts that evening.
        TimelineCase{"ManualModeInNewYork",
                     "America/New_York",
                     "2025-01-06",
                     "2025-01-06 10:00:00",
                     false,
                     {{.name = "Weeknight", .startTime = 22 * 3600, .endTime = 7 * 3600, .days = {2, 3, 4, 5, 6}}},
                     {},
                     {"--until", "15:00", "--profile", "meeting"},
                     {"00:00-10:00 owner 0", "10:00-15:00 manual 2", "15:00-22:00 owner 0", "22:00-24:00 schedule 1"}}),
    [](const ::testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.label); });

class HushwellCtl : public ::testing::Test {
 protected:
  void SetUp() override { useZone("Europe/Berlin"); }
};

// Manual mode for half an hour and back, through the same files and notifications as the app.
TEST_F(HushwellCtl, SilentForHalfAnHourThenResume) {
  SimulatedHandset phone({.at = "2025-01-06 10:00:00",
                          .timeZone = "Europe/Berlin",
                          .beforeRun = [](SimulatedHandset& p) { switchOn(p, false); }});
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  e2e::BusRecorder recorder(phone.state()->busAddress);

  auto silenced = e2e::hushwellctl(phone, {"silent", "--for", "30m"});
  ASSERT_EQ(silenced.exitStatus, 0) << silenced.errors;
  ASSERT_TRUE(recorder.waitFor(StatusChangedNotification, DecisionTimeout)) << phone.diagnostics();
  EXPECT_GE(recorder.indexOf(ManualSwitchedOnNotification), 0);
  EXPECT_LT(recorder.indexOf(ManualSwitchedOnNotification), recorder.indexOf(StatusChangedNotification));
  EXPECT_EQ(recorder.indexOf(ManualModeRequestOnNotification), -1) << "the app's notification, not an outsider's";
  auto settings = phone.plist(SettingsFilePath);
  EXPECT_EQ(settings.booleanFor(IsManualKey), true);
  auto stored = settings.dateFor(DateUntilManualModeIsApplicableKey);
  ASSERT_TRUE(stored.has_value());
  EXPECT_NEAR(stored->unixSeconds(), platform::makeLocalTime(2025, 1, 6, 10, 30, 0), 30);
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] { return phone.plist(DaemonSettingsFilePath).integerFor(CurrentProfileKey) == SilentProfileId; },
      DecisionTimeout));
  EXPECT_EQ(phone.plist(DaemonSettingsFilePath).integerFor(CurrentScheduleKey), ManualEventId);
  EXPECT_EQ(e2e::ringtone(phone), e2e::SilentRingtone);

  auto status = e2e::hushwellctl(phone, {"status", "--json"});
  ASSERT_EQ(status.exitStatus, 0) << status.errors;
  auto shown = e2e::parsedJson(status.output);
  ASSERT_TRUE(shown.has_value()) << status.output;
  EXPECT_EQ((*shown)["source"], "manual") << status.output;
  EXPECT_EQ((*shown)["profile"]["id"], SilentProfileId) << status.output;
  EXPECT_EQ((*shown)["applied"]["profile"]["id"], SilentProfileId) << status.output;
  ASSERT_TRUE((*shown)["until"].is_string()) << status.output;
  EXPECT_NEAR(*e2e::instantOfIsoTime((*shown)["until"]), stored->unixSeconds(), 1) << status.output;
  ASSERT_TRUE((*shown)["next"].is_object()) << status.output;
  EXPECT_EQ((*shown)["next"]["source"], "owner") << status.output;
  auto text = e2e::hushwellctl(phone, {"status"});
  EXPECT_TRUE(e2e::contains(text.output, "manual mode")) << text.output;

  recorder.clear();
  auto resumed = e2e::hushwellctl(phone, {"resume"});
  ASSERT_EQ(resumed.exitStatus, 0) << resumed.errors;
  ASSERT_TRUE(recorder.waitFor(StatusChangedNotification, DecisionTimeout)) << phone.diagnostics();
  EXPECT_GE(recorder.indexOf(ManualSwitchedOffNotification), 0);
  ASSERT_TRUE(SimulatedHandset::waitUntil(
      [&] {
        auto state = phone.plist(DaemonSettingsFilePath);
        return state.integerFor(CurrentProfileKey) == DefaultProfileId &&
               state.integerFor(CurrentScheduleKey) == DefaultScheduleIdWhenNoScheduleIsApplicable;
      },
      DecisionTimeout))
      << phone.diagnostics();
  EXPECT_EQ(e2e::ringtone(phone), e2e::OwnersRingtone);
  EXPECT_EQ(phone.plist(SettingsFilePath).booleanFor(IsManualKey), false);
}

// Each bad request is refused in one line with a failing status, and every file stays as it was.
TEST_F(HushwellCtl, BadInputChangesNothing) {
  SimulatedHandset phone({.runs = false});
  struct Case {
    const char* label;
    std::vector<std::string> arguments;
    // A file replaced by garbage first; restored afterwards.
    const char* garbled = nullptr;
  };
  const Case cases[] = {
      {"unknown profile", {"silent", "--profile", "Nap"}},
      {"until in the past", {"silent", "--until", "00:00"}},
      {"until not a time", {"silent", "--until", "half past"}},
      {"garbage duration", {"silent", "--for", "soon"}},
      {"zero duration", {"silent", "--for", "0m"}},
      {"both ends", {"silent", "--for", "30m", "--until", "23:59"}},
      {"unreadable settings", {"silent", "--for", "30m"}, SettingsFilePath},
      {"unreadable settings on resume", {"resume"}, SettingsFilePath},
      {"unknown schedule", {"schedule", "enable", "Siesta"}},
      {"unreadable schedules", {"schedule", "disable", "1"}, ScheduleFilePath},
      {"day that does not exist", {"today", "--date", "2025-02-30"}},
      {"unknown command", {"frobnicate"}},
      {"no command", {}},
      {"no such root", {"--root", "/nonexistent/handset", "status"}},
  };
  const char* watched[] = {SettingsFilePath, ScheduleFilePath, ProfilesFilePath, DaemonSettingsFilePath};
  for (const Case& c : cases) {
    std::string original;
    if (c.garbled) {
      original = phone.file(c.garbled);
      ASSERT_TRUE(platform::writeFileAtomically(phone.path(c.garbled), "<plist><dict><key>oops"));
    }
    std::map<std::string, std::string> before;
    for (const char* file : watched) {
      before[file] = phone.file(file);
    }
    auto outcome = e2e::hushwellctl(phone, c.arguments);
    EXPECT_NE(outcome.exitStatus, 0) << c.label;
    EXPECT_FALSE(outcome.hasTimedOut) << c.label;
    EXPECT_EQ(e2e::countOf(outcome.errors, "\n"), 1) << c.label << ": " << outcome.errors;
    EXPECT_TRUE(outcome.errors.starts_with("hushwellctl: ")) << c.label << ": " << outcome.errors;
    EXPECT_EQ(outcome.output, "") << c.label;
    for (const char* file : watched) {
      EXPECT_EQ(phone.file(file), before[file]) << c.label << ": " << file << " changed";
    }
    if (c.garbled) {
      ASSERT_TRUE(platform::writeFileAtomically(phone.path(c.garbled), original));
    }
  }
}

// Every command explains itself, and bash completes commands and the owner's profile names.
TEST_F(HushwellCtl, HelpAndCompletion) {
  SimulatedHandset phone({.runs = false});
  for (const char* command : {"status", "today", "silent", "resume", "schedules", "profiles", "schedule"}) {
    auto help = e2e::hushwellctl(phone, {command, "--help"});
    EXPECT_EQ(help.exitStatus, 0) << command;
    EXPECT_TRUE(e2e::contains(help.output, command)) << help.output;
  }
  auto complete = [&](const std::string& words, int current) {
    std::string script = "source <(\"$CTL\" completion bash); hushwellctl() { \"$CTL\" \"$@\"; }; COMP_WORDS=(" +
                         words + "); COMP_CWORD=" + std::to_string(current) +
                         "; _hushwellctl; printf '%s\\n' \"${COMPREPLY[@]}\"";
    fixtures::ProcessOptions options{.environment = phone.environment()};
    options.environment.push_back("HUSHWELL_ROOT=" + phone.root());
    options.environment.push_back("CTL=" + e2e::builtProgram("ctl/hushwellctl"));
    return fixtures::runProcess({"bash", "-c", script}, options).output;
  };
  EXPECT_EQ(complete("hushwellctl sch", 1), "schedules\nschedule\n");
  EXPECT_EQ(complete("hushwellctl schedule ''", 2), "enable\ndisable\n--help\n");
  std::string profiles = e2e::hushwellctl(phone, {"profiles", "--json"}).output;
  auto listed = e2e::parsedJson(profiles);
  ASSERT_TRUE(listed.has_value() && !listed->empty()) << profiles;
  std::string firstName = (*listed)[0]["name"].get<std::string>();
  EXPECT_TRUE(e2e::contains(complete("hushwellctl silent --profile ''", 3), firstName + "\n"));
}

}  // namespace
