/*
 * Implements `handset run`. It parses the arguments, finds the handset and the daemon program, and
 * refuses when a run already holds the lock. For --at it re-executes itself with an environment
 * that shifts the clock. The re-executed process finds the shift marker, checks that the clock
 * really moved, takes the run lock and hands over to HandsetRun. Problems go to standard error
 * with exit status 1, or 2 for bad arguments.
 */
#include "handset/run/RunCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "handset/run/ClockShift.h"
#include "handset/run/DaemonProgram.h"
#include "handset/run/HandsetDirectory.h"
#include "handset/run/HandsetRun.h"
#include "handset/run/RunLock.h"

namespace handset {
namespace {

constexpr const char* Usage = "handset run DIR [--at \"YYYY-MM-DD HH:MM:SS\"] [--sleep-timeout SECONDS]";
// Further than this from a shifted clock's expected reading, the shift did not take.
constexpr double ShiftTolerance = 5;

// Prints the message and gives the status back, so callers can return report(...) directly.
int report(const std::string& message, int status = 1) {
  std::cerr << "handset run: " << message << "\n";
  return status;
}

std::optional<double> parseTimeout(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(text.c_str(), &end);
  // Refuses empty text, overflow (errno), trailing characters and anything outside (0, 30]. NaN
  // fails value > 0, "2s" stops at the s, and "30.5" or "inf" lie above the bound.
  if (text.empty() || errno != 0 || end == nullptr || *end != '\0' || !(value > 0) || value > 30) {
    return std::nullopt;
  }
  return value;
}

// Starts this program again, with the same arguments, on a clock shifted to begin at `at`.
// Only returns on failure.
int restartOnShiftedClock(double at, const std::vector<std::string>& arguments) {
  auto timers = findClockShiftTimers();
  if (!timers) {
    return report("cannot find clock-shift-timers.so beside the handset program; set HUSHWELL_CLOCK_SHIFT_TIMERS");
  }
  // The shift is whole seconds from this machine's now to the requested time: a time one hour
  // earlier gives -3600.
  long shift = std::lround(at - machineNow());
  // Each entry is NAME=VALUE. It is set, overwriting any earlier value, in this process's
  // environment, which execv passes on to the new image.
  for (const std::string& entry : shiftedClockEnvironment(shift, *timers)) {
    std::string name = entry.substr(0, entry.find('='));
    (void)::setenv(name.c_str(), entry.substr(name.size() + 1).c_str(), 1);
  }
  std::error_code error;
  // The running executable is taken from /proc, so the re-exec starts the same binary.
  std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  std::vector<std::string> texts{self, "run"};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  // execv wants mutable char pointers ending in a null; texts stays alive until execv.
  std::vector<char*> argv;
  for (std::string& text : texts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  ::execv(self.c_str(), argv.data());
  // Reached only when execv failed, and errno still holds its reason.
  return report(std::string("could not start again on the shifted clock: ") + std::strerror(errno));
}

}  // namespace

std::optional<RunArguments> parseRunArguments(const std::vector<std::string>& arguments, std::string& failure) {
  RunArguments parsed;
  // Options and the directory may come in any order; an option's value is the next argument,
  // whatever it looks like.
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    bool hasValue = index + 1 < arguments.size();
    if (argument == "--at" || argument == "--sleep-timeout") {
      if (!hasValue) {
        failure = argument + " needs a value; usage: " + Usage;
        return std::nullopt;
      }
      const std::string& value = arguments[++index];
      if (argument == "--at") {
        if (!parseLocalDateTime(value)) {
          failure = "--at wants a local time \"YYYY-MM-DD HH:MM:SS\" on a day that exists, not \"" + value + "\"";
          return std::nullopt;
        }
        parsed.at = value;
      } else if (auto timeout = parseTimeout(value)) {
        parsed.sleepTimeout = *timeout;
      } else {
        failure = "--sleep-timeout wants seconds above 0 and at most 30, not \"" + value + "\"";
        return std::nullopt;
      }
    } else if (argument.starts_with("-")) {
      failure = "unknown option " + argument + "; usage: " + Usage;
      return std::nullopt;
    } else if (parsed.directory.empty()) {
      parsed.directory.push_back(argument);
    } else {
      failure = "too many arguments; usage: " + std::string(Usage);
      return std::nullopt;
    }
  }
  return parsed;
}

int runCommand(const std::vector<std::string>& arguments) {
  std::string failure;
  auto parsed = parseRunArguments(arguments, failure);
  if (!parsed) {
    return report(failure, 2);
  }
  auto root = findHandset(parsed->directory, 0, Usage, failure);
  auto daemon = root ? findDaemonProgram(failure) : std::nullopt;
  if (!root || !daemon) {
    return report(failure);
  }
  // Checked before any re-exec, so an already running handset is reported without shifting the
  // clock. This process holds no lock yet, so reading the holder cannot drop one.
  if (auto running = runningHandsetPid()) {
    return report("the handset in " + *root + " is running already (pid " + std::to_string(*running) +
                  "); stop it with: handset stop " + *root);
  }
  const char* shiftMark = std::getenv(ClockShiftVariable);
  // First pass with --at: the marker is absent, so the program starts again on the shifted clock
  // and returns only on failure.
  if (parsed->at && shiftMark == nullptr) {
    return restartOnShiftedClock(*parseLocalDateTime(*parsed->at), arguments);
  }
  // Second pass: the observed shift must lie within ShiftTolerance seconds of the marked one. With
  // a marker of -3600 and an observed -3598, the run goes on.
  if (parsed->at && std::fabs(observedClockShift() - std::atof(shiftMark)) > ShiftTolerance) {
    return report("the clock did not move to " + *parsed->at +
                  "; is libfaketime installed? (scripts/install-deps installs it)");
  }
  std::optional<pid_t> holder;
  // The lock is taken only here, in the process that runs the handset, because its descriptor is
  // close-on-exec. If a holder appeared since the earlier check, it is named as above; otherwise
  // failure says why.
  auto lock = RunLock::acquire(holder, failure);
  if (!lock) {
    return report(holder ? "the handset in " + *root + " is running already (pid " + std::to_string(*holder) +
                               "); stop it with: handset stop " + *root
                         : failure);
  }
  HandsetRun run({*root, *daemon, parsed->sleepTimeout});
  return run.run();
}

}  // namespace handset
