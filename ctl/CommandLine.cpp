/*
 * Parses the hushwellctl command line with CLI11 and sends each subcommand to its handler. Parsing
 * fills one shared Choices record. After that, a --root directory is checked and exported as
 * HUSHWELL_ROOT, logging is silenced, and the present time is read once and handed to the handlers
 * that need it. Read-only commands print text or JSON. Commands that change state hold a
 * PostingOnBus while they write, so the records' notifications reach the handset bus. The returned
 * exit status is 0, 1 for a failure message, or the parse error's code (2 when that code is 0).
 */
#include "ctl/CommandLine.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <CLI/CLI.hpp>

#include "app/model/InterProcessOutlets.h"
#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "ctl/BashCompletion.h"
#include "ctl/CurrentStatus.h"
#include "ctl/DayTimeline.h"
#include "ctl/ManualModeControl.h"
#include "ctl/RecordLists.h"
#include "ctl/Reports.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

namespace ctl {

namespace {

constexpr const char* ProgramName = "hushwellctl";

// Prints "hushwellctl: message" and returns 1, so a handler can return its result directly.
int fail(const std::string& message) {
  std::cerr << ProgramName << ": " << message << "\n";
  return 1;
}

// An empty outcome is success and gives 0; a CommandFailure is printed and gives 1.
int finish(const CommandOutcome& outcome) { return outcome ? fail(outcome->message) : 0; }

void print(const nlohmann::json& value) { std::cout << value.dump(2) << "\n"; }

// Posts through the handset bus for as long as it lives; the records post through it as the app's
// do. Leaving flushes what was posted.
class PostingOnBus {
 public:
  // Members are built in declaration order: the loop, then the bus on it, then the center on the
  // bus. The post outlet captures this, so the object must outlive every post; the second outlet
  // slot is left null.
  PostingOnBus() : bus(loop), center(bus) {
    SetInterProcessOutlets({[this](const std::string& name) { center.post(name); }, nullptr});
  }
  // Clearing the outlets keeps later posts from reaching the destroyed center.
  ~PostingOnBus() { SetInterProcessOutlets({}); }

 private:
  platform::RunLoop loop;
  platform::HandsetBus bus;
  platform::SystemNotificationCenter center;
};

// Every option and positional of every subcommand writes into this one record. Only the fields of
// the subcommand that was parsed carry meaning.
struct Choices {
  std::string root;
  bool isJson = false;
  std::string date;
  SilentRequest silent;
  std::string until;
  std::string duration;
  std::string profile;
  std::string scheduleName;
  std::string namesOf;
};

// The day defaults to the one holding present. A --date that parseDate rejects fails before any
// timeline is built. Present is still passed along with the chosen day.
int runToday(const Choices& choices, double present) {
  CalendarDate date = dateOf(present);
  if (!choices.date.empty()) {
    auto asked = parseDate(choices.date);
    if (!asked) {
      return fail("--date: '" + choices.date + "' is no date (YYYY-MM-DD)");
    }
    date = *asked;
  }
  std::vector<Stretch> stretches = dayTimeline(date, present);
  if (choices.isJson) {
    print(timelineJson(date, stretches));
  } else {
    std::cout << timelineText(date, stretches);
  }
  return 0;
}

int runStatus(const Choices& choices, double present) {
  CurrentStatus status = currentStatus(present);
  if (choices.isJson) {
    print(statusJson(status));
  } else {
    std::cout << statusText(status);
  }
  return 0;
}

// The schedule file is checked and the name or id resolved before anything is written, so a
// failure leaves the files untouched. Posting starts only after both checks pass.
int runScheduleSwitch(const Choices& choices, bool isEnabled) {
  if (auto failure = checkRecordFile(ScheduleFilePath, false)) {
    return fail(failure->message);
  }
  auto found = findSchedule(choices.scheduleName);
  if (auto* failure = std::get_if<CommandFailure>(&found)) {
    return fail(failure->message);
  }
  PostingOnBus posting;
  // The schedule's on-off row: the file is written, then the daemon is told.
  std::get<std::shared_ptr<Schedule>>(found)->SetBoolValue(EnabledKey, isEnabled);
  return 0;
}

// For profiles, "None" is printed first as an extra choice. For schedules, the id stands in when
// the name is empty, so every schedule has a word to complete.
int runNames(const Choices& choices) {
  if (choices.namesOf == "profiles") {
    std::cout << "None\n";
    for (const auto& profile : Profile::GetProfileArray()) {
      std::cout << profile->Name() << "\n";
    }
  } else {
    for (const auto& schedule : Schedule::AllSchedules()) {
      std::cout << (schedule->Name().empty() ? schedule->ScheduleId() : schedule->Name()) << "\n";
    }
  }
  return 0;
}

// All the --json flags bind the same isJson field; only one subcommand is parsed per run.
void addJsonFlag(CLI::App* command, Choices& choices) {
  command->add_flag("--json", choices.isJson, "Print JSON instead of lines");
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  Choices choices;
  CLI::App app{
      "Quiet hours of a Hushwell handset from the shell: what applies and why, the day's timeline, "
      "manual mode, schedules and profiles.",
      ProgramName};
  // With no subcommand, parse throws, and the run ends with a usage error.
  app.require_subcommand(1);
  app.add_option("--root", choices.root, "The handset's root directory (default: HUSHWELL_ROOT, else /)");

  CLI::App* status = app.add_subcommand("status", "What is in force now and why, and the next change");
  addJsonFlag(status, choices);
  CLI::App* today = app.add_subcommand("today", "The day as stretches, each with its profile and where it comes from");
  today->add_option("--date", choices.date, "The day to show, YYYY-MM-DD (default: today)");
  addJsonFlag(today, choices);
  CLI::App* silent = app.add_subcommand("silent", "Switch manual mode (Silent Now) on");
  CLI::Option* until = silent->add_option("--until", choices.until, "Until this time today, HH:MM");
  CLI::Option* duration = silent->add_option("--for", choices.duration, "For this long: 30m, 1h30m, 2h (default 3h)");
  // CLI11 rejects --until and --for given together at parse time.
  until->excludes(duration);
  CLI::Option* profile = silent->add_option("--profile", choices.profile, "The profile to apply, by name or id");
  CLI::App* resume = app.add_subcommand("resume", "Switch manual mode off; the schedules apply again");
  CLI::App* schedules = app.add_subcommand("schedules", "List the schedules");
  addJsonFlag(schedules, choices);
  CLI::App* profiles = app.add_subcommand("profiles", "List the profiles");
  addJsonFlag(profiles, choices);
  CLI::App* schedule = app.add_subcommand("schedule", "Switch a schedule on or off");
  schedule->require_subcommand(1);
  CLI::App* enable = schedule->add_subcommand("enable", "Switch a schedule on");
  enable->add_option("schedule", choices.scheduleName, "The schedule's name or id")->required();
  CLI::App* disable = schedule->add_subcommand("disable", "Switch a schedule off");
  disable->add_option("schedule", choices.scheduleName, "The schedule's name or id")->required();
  CLI::App* completion = app.add_subcommand("completion", "Print the shell completion script");
  completion->require_subcommand(1);
  CLI::App* bash = completion->add_subcommand("bash", "The bash completion script");
  CLI::App* names = completion->add_subcommand("names", "Names to complete (profiles or schedules)");
  // The empty group hides names from help. IsMember limits kind to profiles or schedules, so
  // runNames treats anything other than profiles as schedules.
  names->group("");
  names->add_option("kind", choices.namesOf)->required()->check(CLI::IsMember({"profiles", "schedules"}));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& failure) {
    std::cerr << ProgramName << ": " << failure.what() << " (" << ProgramName << " --help)\n";
    // A parse error whose own exit code is 0 still ends with 2, so a bad command line never
    // reports success.
    return failure.get_exit_code() != 0 ? failure.get_exit_code() : 2;
  }

  // The root is exported before any handler runs, so code that reads HUSHWELL_ROOT sees the chosen
  // directory.
  if (!choices.root.empty()) {
    if (!platform::isDirectory(choices.root)) {
      return fail("--root: " + choices.root + " is no directory");
    }
    ::setenv("HUSHWELL_ROOT", choices.root.c_str(), 1);
  }
  // The daemon's code this tool runs must not add to the daemon's log.
  logger::setLevelMask(0);
  double present = platform::now();

  if (*status) {
    return runStatus(choices, present);
  }
  if (*today) {
    return runToday(choices, present);
  }
  // Only options actually given are copied, so fields not given keep the request's defaults.
  if (*silent) {
    if (*until) {
      choices.silent.until = choices.until;
    }
    if (*duration) {
      choices.silent.duration = choices.duration;
    }
    if (*profile) {
      choices.silent.profile = choices.profile;
    }
    PostingOnBus posting;
    return finish(switchManualModeOn(choices.silent, present));
  }
  if (*resume) {
    PostingOnBus posting;
    return finish(switchManualModeOff());
  }
  if (*schedules || *profiles) {
    // Schedules and profiles share one branch; parsed() tells which one was given.
    bool isSchedules = schedules->parsed();
    if (choices.isJson) {
      print(isSchedules ? schedulesJson() : profilesJson());
    } else {
      std::cout << (isSchedules ? schedulesText() : profilesText());
    }
    return 0;
  }
  if (*schedule) {
    // schedule requires enable or disable, so enable->parsed() is true for enable and false for
    // disable.
    return runScheduleSwitch(choices, enable->parsed());
  }
  if (*bash) {
    std::cout << bashCompletionScript();
    return 0;
  }
  // Every other top-level subcommand returns above, and completion requires bash or names, so only
  // names reaches this line.
  return runNames(choices);
}

}  // namespace ctl
