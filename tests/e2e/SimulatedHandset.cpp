/*
 * Drives a simulated handset for one end-to-end test. The constructor lays out the root with
 * `handset init` and lets the test prepare files. start() then launches `handset run` as a child
 * process, sends its output to run.out, and polls the state file until the run has a daemon
 * registered for power messages. Each command the test runs gets its environment from
 * environment(), with inherited root, bus, faketime and preload variables removed. stop()
 * terminates the run and waits until no process names the root. The destructor then kills anything
 * left and reports it. state() rereads the state plist on every call, so each call sees the latest
 * report.
 */
#include "tests/e2e/SimulatedHandset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "handset/run/ChildProcess.h"
#include "handset/run/ClockShift.h"
#include "handset/run/HandsetLog.h"
#include "platform/FileSystem.h"
#include "platform/PlistFile.h"

// The test process's own environment, which environmentWith filters to build a child's
// environment.
extern char** environ;

namespace e2e {
namespace {

// Generous: sanitizer builds of parallel tests start slowly on two cores.
constexpr double UpTimeoutSeconds = 60;
// Passed to the run's terminate() in stop().
constexpr double StopTimeoutSeconds = 30;

// A missing or unreadable file reads as empty, so /proc files of a process that ended meanwhile
// match nothing.
std::string readText(const std::string& path) { return platform::readFile(path).value_or(""); }

// For "TZ=UTC" this gives "TZ"; an entry without '=' is its own whole name.
std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's environment without what would point the handset elsewhere, plus the entries.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
  // The names of the given entries are removed as well, so a given entry replaces an inherited one
  // instead of sitting beside it: with entries {"TZ=UTC"}, the inherited TZ is dropped and
  // "TZ=UTC" is appended.
  std::vector<std::string> removed{"HUSHWELL_ROOT", "DBUS_SYSTEM_BUS_ADDRESS", handset::ClockShiftVariable, "FAKETIME",
                                   "LD_PRELOAD"};
  for (const std::string& entry : entries) {
    removed.push_back(nameOf(entry));
  }
  std::vector<std::string> environment;
  // environ ends with a null pointer.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::find(removed.begin(), removed.end(), nameOf(*entry)) == removed.end()) {
      environment.emplace_back(*entry);
    }
  }
  // The given entries come last, after the filtered inherited ones.
  environment.insert(environment.end(), entries.begin(), entries.end());
  return environment;
}

// The command name in /proc/PID/stat is in parentheses and may itself contain spaces or ')', so
// the last ')' is found. The state letter sits two characters after it: in "12 (a b) S 1", close+2
// is 'S'. A missing file means not alive.
bool isAlive(pid_t pid) {
  std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
  std::size_t close = stat.rfind(')');
  // A zombie has ended; its parent just has not reaped it yet.
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

}  // namespace

std::string builtProgram(const std::string& relativePath) {
  // With HUSHWELL_BUILD_DIR unset, builtProgram("handset/handset") gives "./handset/handset".
  const char* build = std::getenv("HUSHWELL_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/" + relativePath;
}

std::vector<pid_t> processesOf(const std::string& directory) {
  std::vector<pid_t> found;
  auto names = platform::listDirectory("/proc");
  for (const std::string& name : names.value_or(std::vector<std::string>{})) {
    // Only all-digit names in /proc are processes; "self" and other entries are skipped.
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    pid_t pid = std::stoi(name);
    // The test's own process is not counted, even when its command line or environment names the
    // directory.
    if (pid == ::getpid()) {
      continue;
    }
    std::string base = "/proc/" + name;
    // Arguments and environment entries are NUL-separated. The added '\0' keeps the last argument
    // and the first variable from joining into a match that is in neither.
    std::string text = readText(base + "/cmdline") + '\0' + readText(base + "/environ");
    if (text.find(directory) != std::string::npos && isAlive(pid)) {
      found.push_back(pid);
    }
  }
  return found;
}

// Members are initialised in declaration order, and directory_ comes before root_ and outputPath_,
// so directory_.file() is usable here.
SimulatedHandset::SimulatedHandset(HandsetOptions options)
    : options_(std::move(options)), root_(directory_.file("phone")), outputPath_(directory_.file("run.out")) {
  // isUp_ stays false, and failure_ says why.
  if (directory_.path().empty()) {
    failure_ = "no temporary directory";
    return;
  }
  auto init = handsetAsGiven({"init", root_});
  if (init.exitStatus != 0) {
    failure_ = "handset init failed: " + init.errors;
    return;
  }
  // beforeRun sees the laid-out root before any process of the handset runs, so files it writes
  // are there at startup.
  if (options_.beforeRun) {
    options_.beforeRun(*this);
  }
  // With runs false the handset counts as up but run_ stays null, so stop() returns true at once.
  isUp_ = options_.runs ? start() : true;
}

SimulatedHandset::~SimulatedHandset() { stopEverything(); }

// TZ is added only when a time zone is given; otherwise environmentWith keeps the test's own TZ.
std::vector<std::string> SimulatedHandset::environment() const {
  std::vector<std::string> entries{"HUSHWELL_DAEMON=" + builtProgram("daemon/Hushwelld")};
  if (!options_.timeZone.empty()) {
    entries.push_back("TZ=" + options_.timeZone);
  }
  return entries;
}

bool SimulatedHandset::start() {
  std::vector<std::string> arguments{builtProgram("handset/handset"), "run", root_};
  if (options_.at) {
    arguments.insert(arguments.end(), {"--at", *options_.at});
  }
  if (options_.sleepTimeout) {
    arguments.insert(arguments.end(), {"--sleep-timeout", std::to_string(*options_.sleepTimeout)});
  }
  // Appending keeps the output of a runAgain after the earlier run's. The one descriptor is the
  // child's standard output and standard error, and the parent closes its copy once start()
  // returns.
  int output = ::open(outputPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::string problem;
  run_ = handset::ChildProcess::start({arguments, environmentWith(environment()), output, output}, problem);
  if (output >= 0) {
    ::close(output);
  }
  if (!run_) {
    failure_ = "could not start handset run: " + problem;
    return false;
  }
  // The pid outlives run_. It is used to tell this run's state from a state file of an earlier
  // run, and to name the faketime files.
  lastRunPid_ = run_->pid();
  // Ending counts as well as registering, so a run that dies early stops the wait instead of using
  // the full minute.
  bool isUp = waitUntil([&] { return run_->checkEnded() || isRunRegistered(); }, UpTimeoutSeconds);
  // Checked even after the wait succeeds, because the wait also ends when the run has ended.
  if (!isUp || run_->hasEnded()) {
    failure_ =
        std::string(run_->hasEnded() ? "handset run ended" : "the handset did not come up") + "\n" + diagnostics();
    return false;
  }
  return true;
}

// Up: this run's state is written with a daemon, which has registered for power messages (it
// then runs its loop) unless the test does not wait for that.
bool SimulatedHandset::isRunRegistered() const {
  // The state is read once, so the pid checks below all see the same report.
  auto current = state();
  // After runAgain, the state file may still name the earlier run's pid until the new run rewrites
  // it.
  if (!current || current->runPid != lastRunPid_ || !current->daemonPid) {
    return false;
  }
  for (const handset::PowerClientRecord& client : current->powerClients) {
    if (client.pid == *current->daemonPid) {
      return true;
    }
  }
  // With waitsForDaemon false, a daemon pid in this run's state is enough.
  return !options_.waitsForDaemon;
}

bool SimulatedHandset::runAgain(std::optional<std::string> at) {
  (void)stop();
  // The new time is stored, so later runs without one start at it too.
  if (at) {
    options_.at = at;
  }
  isUp_ = start();
  return isUp_;
}

fixtures::ProcessOutcome SimulatedHandset::handsetAsGiven(std::vector<std::string> arguments,
                                                          bool viaEnvironment) const {
  arguments.insert(arguments.begin(), builtProgram("handset/handset"));
  // The test's own root, bus and faketime settings are unset so they cannot point the command at
  // another handset.
  fixtures::ProcessOptions options{.environment = environment(),
                                   .unset = {"HUSHWELL_ROOT", "DBUS_SYSTEM_BUS_ADDRESS", "FAKETIME", "LD_PRELOAD"}};
  if (viaEnvironment) {
    options.environment.push_back("HUSHWELL_ROOT=" + root_);
  }
  return fixtures::runProcess(arguments, options);
}

fixtures::ProcessOutcome SimulatedHandset::handset(std::vector<std::string> arguments) const {
  // handset({"sleep"}) runs `handset sleep ROOT`.
  arguments.push_back(root_);
  return handsetAsGiven(std::move(arguments));
}

fixtures::ProcessOutcome SimulatedHandset::runOnHandset(const std::vector<std::string>& arguments) const {
  fixtures::ProcessOptions options{.environment = environment()};
  options.environment.push_back("HUSHWELL_ROOT=" + root_);
  // With no state, i.e. no running handset, the program gets no bus address.
  if (auto current = state()) {
    options.environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + current->busAddress);
  }
  return fixtures::runProcess(arguments, options);
}

std::optional<handset::SimulatorState> SimulatedHandset::state() const {
  auto plist = platform::readPlistDictionary(path(handset::SimulatorStateFilePath));
  return plist ? handset::simulatorStateFrom(*plist) : std::nullopt;
}

std::optional<pid_t> SimulatedHandset::daemonPid() const {
  auto current = state();
  return current ? current->daemonPid : std::nullopt;
}

pid_t SimulatedHandset::runPid() const { return lastRunPid_; }

// Machine time plus the run's clock shift; with no state the shift is 0.
double SimulatedHandset::now() const {
  auto current = state();
  return handset::machineNow() + (current ? current->clockShift : 0);
}

platform::PlistValue SimulatedHandset::plist(std::string_view handsetPath) const {
  return platform::readPlistDictionary(path(handsetPath)).value_or(platform::PlistValue::dictionary());
}

bool SimulatedHandset::writePlist(std::string_view handsetPath, const platform::PlistValue& value) const {
  return platform::writePlistAtomically(path(handsetPath), value);
}

std::string SimulatedHandset::file(std::string_view handsetPath) const { return readText(path(handsetPath)); }

// The condition is checked before the deadline, so one that already holds returns true even for 0
// seconds. After the deadline it is not checked again.
bool SimulatedHandset::waitUntil(const std::function<bool()>& condition, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Null when the handset was never started or is already stopped.
bool SimulatedHandset::stop() {
  if (!run_) {
    return true;
  }
  run_->terminate(StopTimeoutSeconds);
  // A run that ended on its own with a failure (a sanitizer's report among them) fails the test;
  // one the test killed did not fail.
  int status = run_->status().value_or(0);
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "handset run ended with exit status " << WEXITSTATUS(status) << "\n" << diagnostics();
  }
  // Reset, so a second stop(), such as the one from the destructor, returns at once.
  run_.reset();
  // Up to 10 s for the daemon and anything else naming the root to exit after the run did.
  return waitUntil([&] { return processesOf(root_).empty(); }, 10);
}

void SimulatedHandset::stopEverything() {
  bool hasStopped = stop();
  // Collected even when stop() succeeded, so force is used on whatever is still there.
  std::vector<pid_t> leftovers = processesOf(root_);
  for (pid_t pid : leftovers) {
    (void)::kill(pid, SIGKILL);
  }
  // libfaketime keeps a shared-memory segment per shifted handset; a handset that had to be
  // killed leaves it behind.
  for (std::string name : {"/dev/shm/faketime_shm_", "/dev/shm/sem.faketime_sem_"}) {
    (void)::unlink((name + std::to_string(lastRunPid_)).c_str());
  }
  // Reported whether or not the test already failed.
  if (!hasStopped || !leftovers.empty()) {
    ADD_FAILURE() << "the handset left " << leftovers.size() << " process(es) behind\n" << diagnostics();
  }
}

// Each section follows its header in this order, and a missing file gives an empty section.
std::string SimulatedHandset::diagnostics() const {
  return "--- handset run output:\n" + readText(outputPath_) + "--- launch log:\n" + file(handset::LaunchLogFilePath) +
         "--- Hushwelld output:\n" + file(handset::DaemonOutputFilePath) + "--- bus output:\n" +
         file(handset::BusOutputFilePath);
}

}  // namespace e2e
