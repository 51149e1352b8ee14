// `handset run` and `handset stop` as people use them, `handset status` on a fresh handset, and
// what every command says when there is no running handset to act on.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "handset/run/BusDaemon.h"
#include "platform/FileSystem.h"
#include "platform/TempDirectory.h"
#include "tests/e2e/E2eTesting.h"
#include "tests/e2e/SimulatedHandset.h"

namespace {

using e2e::contains;
using e2e::SimulatedHandset;

// Walks the directory recursively and collects every path into a sorted set, so two snapshots can
// be compared with ==. The iterator is built with an error_code, so a directory it cannot open
// gives an empty set instead of an exception.
std::set<std::string> filesUnder(const std::string& directory) {
  std::set<std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, ignored)) {
    files.insert(entry.path().string());
  }
  return files;
}

TEST(HandsetLifecycle, FreshHandsetReportsTheFactorySoundsAndARunningDaemon) {
  SimulatedHandset phone;
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  auto state = phone.state();
  // daemonPid is optional, so both the state and the pid must be present before the expected lines
  // below dereference it.
  ASSERT_TRUE(state && state->daemonPid);
  EXPECT_EQ(state->sleepTimeout, 30) << "the acknowledgement timeout by default";

  auto status = phone.handset({"status"});
  ASSERT_EQ(status.exitStatus, 0) << status.errors;
  // Each line is matched as a substring by contains, so neither the order of the lines nor any
  // extra lines are checked.
  const std::string expectedLines[] = {
      "running (pid " + std::to_string(phone.runPid()) + "), awake",
      "ring tone            system:Harp",
      "vibrate              on",
      "push notifications   on",
      "Hushwelld            running, pid " + std::to_string(*state->daemonPid) + ", restarted 0 time(s)",
      "power clients        pid " + std::to_string(*state->daemonPid),
      "power-ups            none pending",
  };
  for (const std::string& expected : expectedLines) {
    EXPECT_TRUE(contains(status.output, expected)) << expected << "\n" << status.output;
  }

  auto json = phone.handset({"status", "--json"});
  ASSERT_EQ(json.exitStatus, 0) << json.errors;
  // python3 reads the JSON from a file path given as argv[1], so the output is first written into
  // a scratch directory.
  platform::TempDirectory scratch("hushwell-e2e-json");
  ASSERT_TRUE(platform::writeFileAtomically(scratch.file("status.json"), json.output));
  auto parsed = fixtures::runProcess(
      {"python3", "-c",
       "import json, sys\n"
       "d = json.load(open(sys.argv[1]))\n"
       "print(d['sounds']['ringtone'], d['sounds']['ring-vibrate'], d['daemon']['pid'], d['daemon']['restarts'],"
       " d['power'], d['RingerState'])",
       scratch.file("status.json")});
  // print joins its values with spaces and shows booleans as True. The ringtone, ring-vibrate,
  // pid, restarts, power and RingerState values therefore read as "system:Harp True <pid> 0 awake
  // True".
  EXPECT_EQ(parsed.output, "system:Harp True " + std::to_string(*state->daemonPid) + " 0 awake True\n")
      << parsed.errors << json.output;
}

TEST(HandsetLifecycle, SecondRunIsRefusedAndStopEndsEveryProcess) {
  SimulatedHandset phone;
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  auto daemon = phone.daemonPid();

  auto second = phone.handset({"run"});
  EXPECT_EQ(second.exitStatus, 1);
  EXPECT_TRUE(contains(second.errors, "is running already (pid " + std::to_string(phone.runPid()) + ")"))
      << second.errors;
  // The daemon pid is taken before the refused run and compared after it, so a restarted daemon
  // would show up as a changed pid.
  EXPECT_EQ(phone.daemonPid(), daemon) << "the refused run disturbed nothing";

  auto stop = phone.handset({"stop"});
  ASSERT_EQ(stop.exitStatus, 0) << stop.errors;
  // This check does not wait: stop must have ended every process by the time it returns.
  EXPECT_TRUE(e2e::processesOf(phone.root()).empty()) << "nothing runs once stop returns";
  EXPECT_FALSE(platform::fileExists(phone.path(handset::SimulatorStateFilePath)));
  EXPECT_FALSE(platform::fileExists(phone.path(handset::BusSocketFilePath)));
  EXPECT_TRUE(contains(phone.file("/private/var/log/handset/launch.log"), "stopped Hushwelld"));
}

TEST(HandsetLifecycle, KilledRunTakesItsProcessesAlongAndTheHandsetRunsAgain) {
  SimulatedHandset phone;
  ASSERT_TRUE(phone.isUp()) << phone.failure();
  // SIGKILL gives the run process no chance to clean up. Its bus and daemon must still end within
  // the wait bound of 10, and its socket and state file are left behind for the next run.
  ASSERT_EQ(::kill(phone.runPid(), SIGKILL), 0);
  EXPECT_TRUE(SimulatedHandset::waitUntil([&] { return e2e::processesOf(phone.root()).empty(); }, 10))
      << "the bus and the daemon end with their handset";
  // The socket and the state file of the killed run are still there; a new run copes.
  ASSERT_TRUE(phone.runAgain()) << phone.failure();
  auto status = phone.handset({"status"});
  EXPECT_EQ(status.exitStatus, 0) << status.errors;
}

TEST(HandsetLifecycle, CommandsWithoutARunningHandsetSayWhyInOneLine) {
  // With runs = false the root exists and holds a handset that is not running. This is the third
  // place below, after a missing path and an empty directory.
  SimulatedHandset idle({.runs = false});
  ASSERT_TRUE(idle.isUp()) << idle.failure();
  platform::TempDirectory scratch("hushwell-e2e-empty");
  struct Place {
    std::string directory;
    std::string says;
  };
  const Place places[] = {
      {scratch.file("missing"), "does not exist"},
      {scratch.path(), "holds no handset"},
      {idle.root(), "is not running"},
  };
  const std::vector<std::string> commands[] = {
      {"stop"},   {"ringer", "off"},   {"sleep"}, {"wake"}, {"post", "com.example.Hello"},
      {"status"}, {"status", "--json"}};
  auto before = filesUnder(idle.root());
  for (const Place& place : places) {
    // The command is taken by value, so appending the directory changes only this copy and not the
    // shared commands array.
    for (std::vector<std::string> command : commands) {
      std::string shown = command[0] + " " + place.directory;
      command.push_back(place.directory);
      auto outcome = idle.handsetAsGiven(command);
      EXPECT_EQ(outcome.exitStatus, 1) << shown;
      // Exactly one newline in the errors means the reason is given on a single line.
      EXPECT_EQ(e2e::countOf(outcome.errors, "\n"), 1) << shown << ": " << outcome.errors;
      EXPECT_TRUE(contains(outcome.errors, place.says)) << shown << ": " << outcome.errors;
      EXPECT_EQ(outcome.output, "") << shown;
    }
  }
  auto unnamed = idle.handsetAsGiven({"status"});
  EXPECT_EQ(unnamed.exitStatus, 1);
  EXPECT_TRUE(contains(unnamed.errors, "no handset directory given")) << unnamed.errors;
  // The call passes true and names no directory, yet it must still reach the idle root, because
  // the expected message is that root's "is not running".
  auto viaEnvironment = idle.handsetAsGiven({"sleep"}, true);
  EXPECT_TRUE(contains(viaEnvironment.errors, "is not running")) << viaEnvironment.errors;

  // Comparing the before and after snapshots shows that no command, refused or not, created or
  // removed a file.
  EXPECT_EQ(filesUnder(idle.root()), before) << "no command left a file behind";
  EXPECT_TRUE(filesUnder(scratch.path()).empty());
  EXPECT_TRUE(e2e::processesOf(idle.root()).empty());
}

TEST(HandsetLifecycle, RunRefusesBadArgumentsBeforeStartingAnything) {
  SimulatedHandset idle({.runs = false});
  ASSERT_TRUE(idle.isUp()) << idle.failure();
  // In order: a day that does not exist, an unparsable time, --at with no value, sleep timeouts of
  // 0 and 31 (30 is the default checked above), an unknown flag, and a second directory.
  const std::vector<std::string> runs[] = {
      {"run", idle.root(), "--at", "2025-02-30 10:00:00"},
      {"run", idle.root(), "--at", "tomorrow"},
      {"run", idle.root(), "--at"},
      {"run", idle.root(), "--sleep-timeout", "0"},
      {"run", idle.root(), "--sleep-timeout", "31"},
      {"run", idle.root(), "--loud"},
      {"run", idle.root(), idle.root()},
  };
  for (const auto& arguments : runs) {
    auto outcome = idle.handsetAsGiven(arguments);
    // Exit status 2 is expected for every bad argument list. arguments.back() labels a failure by
    // its last argument.
    EXPECT_EQ(outcome.exitStatus, 2) << arguments.back();
    EXPECT_EQ(e2e::countOf(outcome.errors, "\n"), 1) << outcome.errors;
  }
  EXPECT_TRUE(e2e::processesOf(idle.root()).empty());
  // No state file means the run stopped before writing anything.
  EXPECT_FALSE(platform::fileExists(idle.path(handset::SimulatorStateFilePath)));
}

}  // namespace
