// The calendar reader's rebuild over databases of 1,000, 10,000 and 100,000 events (a tenth of
// them repeating, spread over five years), next to the sqlite3 command running the same SELECT on
// the same file, and the cost of a run between rebuilds.
//
//   calendar_bench                         every benchmark, medians of 7 repetitions, then ratios
//   calendar_bench --benchmark_filter=...  the usual Google Benchmark options

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

#include "daemon/calendar/calendar.h"
#include "daemon/events/scheduleInfo.h"
#include "daemon/runtime/configManager.h"
#include "daemon/runtime/logger.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "platform/TempDirectory.h"
#include "shared/Paths.h"
#include "tests/fixtures/CalendarFixture.h"

// posix_spawnp is handed this environment, so sqlite3 runs with the same variables, TZ included.
extern char** environ;

namespace {

// The keyword is both the marker in some events' notes and the value of the
// NoCalmoraCalendarString setting. sqlite3 gets it as the prefix pattern 'NoQuiet%'.
constexpr const char* Keyword = "NoQuiet";
constexpr double Day = 86400;

void setModificationTime(const std::string& path, double when) {
  timespec times[2];
  times[0].tv_sec = static_cast<time_t>(std::floor(when));
  times[0].tv_nsec = static_cast<long>((when - std::floor(when)) * 1e9);
  times[1] = times[0];
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    throw std::runtime_error("cannot set the time of " + path);
  }
}

// Weekly rules get a day list half the time, with each weekday taken at 35%; Monday and Friday
// give "D=0MO,0FR". Monthly rules get a day of month 1 to 28 or a weekday position 1 to 4, half
// each. Any other rule gets none.
std::string specifierFor(std::int64_t frequency, std::mt19937& random) {
  static const char* const codes[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> weekday(0, 6);
  if (frequency == handset::RecurrenceWeekly && percent(random) < 50) {
    std::string specifier = "D=";
    for (int day = 0; day < 7; ++day) {
      if (percent(random) < 35) {
        specifier += std::string(specifier.size() > 2 ? "," : "") + "0" + codes[day];
      }
    }
    // A size above 2 means at least one day followed "D="; when none was drawn, Monday is used.
    return specifier.size() > 2 ? specifier : "D=0MO";
  }
  if (frequency == handset::RecurrenceMonthly) {
    if (percent(random) < 50) {
      return "M=" + std::to_string(1 + percent(random) % 28);
    }
    return "D=+" + std::to_string(1 + percent(random) % 4) + codes[weekday(random)];
  }
  return "";
}

// Fills a calendar database: three calendars (two ticked), events spread from four years ago to
// a year ahead, mostly busy, some with notes and a few marked with the keyword; every tenth event
// repeats daily, weekly, monthly or yearly, some bounded by a count or an end.
void fill(fixtures::CalendarFixture& database, int events, double now, std::int64_t calendars[3]) {
  // Seeding with the event count gives the same database for a given size on every run.
  std::mt19937 random(static_cast<unsigned>(events));
  std::uniform_real_distribution<double> when(now - 4 * 365 * Day, now + 365 * Day);
  std::uniform_int_distribution<int> minutes(3, 36);
  std::uniform_int_distribution<int> percent(0, 99);
  std::int64_t store = database.addStore("Default");
  for (int i = 0; i < 3; ++i) {
    calendars[i] = database.addCalendar(store, "Calendar " + std::to_string(i));
  }
  database.begin();
  for (int i = 0; i < events; ++i) {
    // The start is rounded down to a 300-second step; 1000 becomes 900. Events then last 3 to 36
    // such steps, that is 15 to 180 minutes.
    double start = std::floor(when(random) / 300) * 300;
    int chance = percent(random);
    std::optional<std::string> notes;
    // The same draw sets notes and availability: below 5 the notes carry the keyword (5%), 5 to 29
    // are agenda notes (25%), and 90 and above are free (10%).
    if (chance < 5) {
      notes = std::string(Keyword) + " please";
    } else if (chance < 30) {
      notes = "Agenda item " + std::to_string(i);
    }
    std::int64_t event =
        database.addEvent({.calendarId = calendars[i % 3],
                           .summary = "Event " + std::to_string(i),
                           .description = notes,
                           .start = start,
                           .end = start + minutes(random) * 300.0,
                           .availability = chance >= 90 ? handset::AvailabilityFree : handset::AvailabilityBusy});
    // Only i = 0, 10, 20, … repeat, which makes one event in ten recurring.
    if (i % 10 != 0) {
      continue;
    }
    int kind = percent(random);
    // 30% daily, 35% weekly, 25% monthly, 10% yearly.
    std::int64_t frequency = kind < 30   ? handset::RecurrenceDaily
                             : kind < 65 ? handset::RecurrenceWeekly
                             : kind < 90 ? handset::RecurrenceMonthly
                                         : handset::RecurrenceYearly;
    int bound = percent(random);
    std::string specifier = specifierFor(frequency, random);
    // The interval is 1 unless percent % 10 is 7 to 9, which makes it 2. A bound below 30 caps the
    // count at 2 to 51. A bound of 60 or more ends the rule 1 to 100 weeks after the start. The
    // bounds from 30 to 59 repeat without end.
    database.addRecurrence(
        {.eventId = event,
         .frequency = frequency,
         .interval = 1 + percent(random) % 10 / 7,
         .count = bound < 30 ? 2 + percent(random) / 2 : 0,
         .end = bound >= 60 ? std::optional<double>(start + (1 + percent(random)) * 7 * Day) : std::nullopt,
         .specifier = specifier.empty() ? std::nullopt : std::optional<std::string>(specifier)});
  }
  database.commit();
}

// A handset root with a calendar database of a given size and calendar use on.
class BenchHandset {
 public:
  // enter comes first so every handsetPath below points into this root. It runs again after the
  // files are written, so the reader sees them. Only then is the query captured.
  explicit BenchHandset(int events) : events_(events) {
    enter();
    for (const char* directory : {"/Applications/Hushwell.app/configs", DataDirectoryPath}) {
      platform::makeDirectories(platform::handsetPath(directory));
    }
    platform::makeDirectories(platform::parentDirectory(databasePath()));
    std::int64_t calendars[3];
    {
      // The fixture lives only inside this block, so it is gone before the reader first opens the
      // file.
      fixtures::CalendarFixture database(databasePath());
      fill(database, events, platform::now(), calendars);
    }
    platform::PlistValue settings = platform::PlistValue::dictionary();
    settings.set("AppEnabled", true);
    settings.set("AutomaticEnabled", true);
    settings.set("CalSyncEnabled", true);
    settings.set("CalendarProfile", 1);
    settings.set("NoCalmoraCalendarString", Keyword);
    platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), settings);
    platform::PlistValue ticked = platform::PlistValue::dictionary();
    // Only the first two calendars are ticked; events of the third are meant to be left out.
    ticked.set(std::to_string(calendars[0]), platform::PlistValue::dictionary());
    ticked.set(std::to_string(calendars[1]), platform::PlistValue::dictionary());
    platform::writePlistAtomically(platform::handsetPath(CalendarsFilePath), ticked);
    enter();
    query_ = loggedQuery();
  }

  // Makes this handset the current one and has the reader start afresh.
  void enter() {
    ::setenv("HUSHWELL_ROOT", root_.path().c_str(), 1);
    // HUSHWELL_ROOT is set before this, so the refreshed configuration and every later path come
    // from this root.
    configManager::RefreshAll();
    scheduleInfo::CalendarInstance().Clear();
    setCalendarUse(false);
    calendar::Refresh();
    setCalendarUse(true);
  }

  std::string databasePath() const { return platform::handsetPath(CalendarDatabasePath); }
  std::string calendarsPath() const { return platform::handsetPath(CalendarsFilePath); }
  const std::string& query() const { return query_; }
  int events() const { return events_; }

 private:
  void setCalendarUse(bool on) {
    auto settings = platform::readPlistDictionary(platform::handsetPath(SettingsFilePath));
    if (settings) {
      settings->set("CalSyncEnabled", on);
      platform::writePlistAtomically(platform::handsetPath(SettingsFilePath), *settings);
      configManager::Refresh();
    }
  }

  // The SELECT the reader ran, as its log line shows it.
  std::string loggedQuery() {
    // Info logging is on only for this one Refresh, so the D info log holds the SELECT the reader
    // ran.
    logger::initLogger("D");
    logger::setLevelMask(logger::Info | logger::Error);
    calendar::Refresh();
    logger::setLevelMask(logger::LogLevel);
    const std::string prefix = "completed query calendar db ";
    // The trailing timestamp's length: the sample string is 25 characters.
    const std::size_t timeLength = std::string("2026-12-14 10:30:00 +0100").size();
    char path[256];
    std::snprintf(path, sizeof path, InfoLogFileFormat, "D");
    if (auto lines = platform::readPlist(platform::handsetPath(path))) {
      for (const auto& line : lines->items()) {
        std::string text = line.asString().value_or("");
        // rfind at position 0 tests for the prefix. The size check ensures something remains
        // between the prefix and the timestamp, which is then cut off.
        if (text.rfind(prefix, 0) == 0 && text.size() > prefix.size() + timeLength) {
          return text.substr(prefix.size(), text.size() - prefix.size() - timeLength);
        }
      }
    }
    throw std::runtime_error("the reader logged no query");
  }

  int events_;
  platform::TempDirectory root_{"hushwell-calendar-bench"};
  std::string query_;
};

BenchHandset& handsetFor(int events) {
  // Each size is built once and kept. Asking again only calls enter, so the last handset asked for
  // is the current one.
  static std::map<int, std::unique_ptr<BenchHandset>> handsets;
  auto& handset = handsets[events];
  if (!handset) {
    handset = std::make_unique<BenchHandset>(events);
  } else {
    handset->enter();
  }
  return *handset;
}

// For example, index 2 with 12.5 gives ".parameter set ?2 12.500000".
std::string parameter(int index, double value) {
  char text[64];
  std::snprintf(text, sizeof text, ".parameter set ?%d %.6f", index, value);
  return text;
}

// Runs the sqlite3 command on the handset's database with the reader's SELECT and its parameters
// as the reader binds them; gives the exit status.
int runSqlite3(const BenchHandset& handset, const char* output) {
  double now = platform::now();
  platform::LocalTime today = platform::localTime(now);
  // The window runs from now to 23:59:59 today, local time. Both ends are shifted to seconds since
  // 2001 by subtracting the constant offset.
  double endOfToday = platform::makeLocalTime(today.year, today.month, today.day, 23, 59, 59);
  std::string first = parameter(1, now - platform::SecondsFrom1970To2001);
  std::string second = parameter(2, endOfToday - platform::SecondsFrom1970To2001);
  std::string third = std::string(".parameter set ?3 '") + Keyword + "%'";
  std::string database = handset.databasePath();
  std::vector<char*> arguments = {const_cast<char*>("sqlite3"),
                                  const_cast<char*>("-readonly"),
                                  const_cast<char*>("-batch"),
                                  const_cast<char*>("-cmd"),
                                  first.data(),
                                  const_cast<char*>("-cmd"),
                                  second.data(),
                                  const_cast<char*>("-cmd"),
                                  third.data(),
                                  database.data(),
                                  const_cast<char*>(handset.query().c_str()),
                                  nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stdin is /dev/null so sqlite3 reads no further commands, and stdout goes to the given file.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  int failed = posix_spawnp(&child, "sqlite3", &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // A failed spawn, a failed wait, or a child killed by a signal all give -1.
  if (failed != 0 || ::waitpid(child, &status, 0) != child) {
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::uint64_t lineCount(const std::string& path) {
  std::uint64_t lines = 0;
  // Counts newline characters; an unreadable file counts 0.
  for (char c : platform::readFile(path).value_or("")) {
    lines += c == '\n' ? 1 : 0;
  }
  return lines;
}

void BM_Rebuild(benchmark::State& state) {
  BenchHandset& handset = handsetFor(static_cast<int>(state.range(0)));
  CalendarReaderActivity before = calendar::Activity();
  for (auto _ : state) {
    // The calendars file changed since the last run: the run rebuilds.
    setModificationTime(handset.calendarsPath(), platform::now());
    calendar::Refresh();
  }
  const CalendarReaderActivity& after = calendar::Activity();
  double runs = static_cast<double>(state.iterations());
  // Counters are averaged over the iterations, so they show per-run work.
  state.counters["queries/run"] = static_cast<double>(after.queries - before.queries) / runs;
  state.counters["rows/run"] = static_cast<double>(after.rowsRead - before.rowsRead) / runs;
  state.counters["events"] = static_cast<double>(scheduleInfo::CalendarInstance().Events().size());
}

void BM_Sqlite3Command(benchmark::State& state) {
  BenchHandset& handset = handsetFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Rows go to /dev/null, so the timing includes no file writing.
    if (runSqlite3(handset, "/dev/null") != 0) {
      state.SkipWithError("the sqlite3 command failed");
      break;
    }
  }
  // Once more into a file, to show that it returns the rows the reader read.
  std::string rows = platform::handsetPath("/sqlite3-rows.txt");
  // One more rebuild, outside the timing, gives the reader's row count for the same moment as the
  // sqlite3 run that follows.
  CalendarReaderActivity before = calendar::Activity();
  setModificationTime(handset.calendarsPath(), platform::now());
  calendar::Refresh();
  if (runSqlite3(handset, rows.c_str()) == 0) {
    state.counters["rows"] = static_cast<double>(lineCount(rows));
    state.counters["readerRows"] = static_cast<double>(calendar::Activity().rowsRead - before.rowsRead);
  }
}

void BM_RunBetweenRebuilds(benchmark::State& state) {
  BenchHandset& handset = handsetFor(static_cast<int>(state.range(0)));
  // Both files were last written a minute ago; the first run reads them, the others only check.
  setModificationTime(handset.databasePath(), platform::now() - 60);
  setModificationTime(handset.calendarsPath(), platform::now() - 60);
  calendar::Refresh();
  CalendarReaderActivity before = calendar::Activity();
  for (auto _ : state) {
    calendar::Refresh();
  }
  const CalendarReaderActivity& after = calendar::Activity();
  double runs = static_cast<double>(state.iterations());
  // Per run: attribute checks, database opens and queries. Opens and queries should stay near 0.
  state.counters["attributeReads/run"] =
      static_cast<double>(after.fileAttributeReads - before.fileAttributeReads) / runs;
  state.counters["opens/run"] = static_cast<double>(after.databaseOpens - before.databaseOpens) / runs;
  state.counters["queries/run"] = static_cast<double>(after.queries - before.queries) / runs;
}

// Real time is used because sqlite3 runs in a child process whose CPU time this process's timer
// does not count.
void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1000)->Arg(10000)->Arg(100000);
  benchmark->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Rebuild)->Apply(sizes);
BENCHMARK(BM_Sqlite3Command)->Apply(sizes);
// Only the largest database is used here, in microseconds, since a run without a rebuild is short.
BENCHMARK(BM_RunBetweenRebuilds)
    ->Arg(100000)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Prints the usual table, then the rebuild's median as a ratio to the sqlite3 command's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") {
        // Keyed by function name, then the argument string such as "1000". The time is in the
        // run's own unit, milliseconds here.
        medians_[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // For example, a rebuild median of 12 ms against a sqlite3 median of 4 ms prints the ratio
    // 3.00.
    for (const auto& [events, rebuild] : medians_["BM_Rebuild"]) {
      auto command = medians_["BM_Sqlite3Command"].find(events);
      // A size without a sqlite3 median, or with a zero one, prints no ratio.
      if (command != medians_["BM_Sqlite3Command"].end() && command->second > 0) {
        std::printf("%s events: rebuild %.3f ms, sqlite3 command %.3f ms, ratio %.2f (medians)\n", events.c_str(),
                    rebuild, command->second, rebuild / command->second);
      }
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Calendar arithmetic in a zone with daylight-saving changes, as on a handset.
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  // Passing the reporter replaces the default console output with the table plus the ratio lines.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
