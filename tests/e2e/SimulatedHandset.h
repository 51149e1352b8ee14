#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "handset/run/SimulatorState.h"
#include "platform/PlistValue.h"
#include "platform/TempDirectory.h"
#include "tests/fixtures/RunProcess.h"

namespace handset {
class ChildProcess;
}

// The end-to-end harness: a whole simulated handset for one test.
namespace e2e {

class SimulatedHandset;

struct HandsetOptions {
  // `handset run --at`: the handset's clock starts at this local time.
  std::optional<std::string> at;
  // TZ of every process of the handset and of the commands the test runs; empty keeps the test's.
  std::string timeZone;
  // `handset run --sleep-timeout`: how long a sleep waits for acknowledgements.
  std::optional<double> sleepTimeout;
  // Whether the handset is started at all (false: laid out only).
  bool runs = true;
  // Whether "up" waits for Hushwelld to register with the power service, i.e. to reach its loop.
  bool waitsForDaemon = true;
  // Runs after `handset init` and before `handset run`, to prepare the handset's files.
  std::function<void(SimulatedHandset&)> beforeRun;
};

// Lays out a handset with `handset init` in a fresh temporary directory and starts `handset run`
// on it, then waits until it is up. The destructor always stops everything (orderly, then by
// force), removes the directory, and fails the test when a process of the handset outlives it,
// also when the test itself failed. Tests may run in parallel: nothing is shared between them.
class SimulatedHandset {
 public:
  explicit SimulatedHandset(HandsetOptions options = {});
  ~SimulatedHandset();
  SimulatedHandset(const SimulatedHandset&) = delete;
  SimulatedHandset& operator=(const SimulatedHandset&) = delete;

  // Whether the handset came up; otherwise failure() says why, with the handset's output.
  bool isUp() const { return isUp_; }
  const std::string& failure() const { return failure_; }

  const std::string& root() const { return root_; }
  std::string path(std::string_view handsetPath) const { return root_ + std::string(handsetPath); }

  // Runs `handset ARGUMENTS... ROOT` (the root last) in the handset's time zone.
  fixtures::ProcessOutcome handset(std::vector<std::string> arguments) const;
  // Runs `handset ARGUMENTS...` as given, with HUSHWELL_ROOT set to the root when `viaEnvironment`.
  fixtures::ProcessOutcome handsetAsGiven(std::vector<std::string> arguments, bool viaEnvironment = false) const;
  // Runs any program on the handset's bus, root and time zone.
  fixtures::ProcessOutcome runOnHandset(const std::vector<std::string>& arguments) const;
  // The environment entries of the programs the test starts on this handset.
  std::vector<std::string> environment() const;

  // What `handset run` reports about itself; none while it is not running.
  std::optional<handset::SimulatorState> state() const;
  std::optional<pid_t> daemonPid() const;
  pid_t runPid() const;
  // The handset's clock now (shifted when started --at).
  double now() const;

  // The dictionary of a property-list file; an empty one when it does not read.
  platform::PlistValue plist(std::string_view handsetPath) const;
  bool writePlist(std::string_view handsetPath, const platform::PlistValue& value) const;
  std::string file(std::string_view handsetPath) const;

  // Checks the condition every 20 ms until it holds or the time is up.
  static bool waitUntil(const std::function<bool()>& condition, double seconds);

  // Stops the handset as `handset stop` would; true when it stopped and left nothing behind.
  bool stop();
  // Starts `handset run` again after it stopped (or was killed), at another time when given;
  // true when it is up.
  bool runAgain(std::optional<std::string> at = std::nullopt);
  // The handset's own output and logs, for a failure message.
  std::string diagnostics() const;

 private:
  bool start();
  void stopEverything();
  bool isRunRegistered() const;

  HandsetOptions options_;
  platform::TempDirectory directory_{"hushwell-e2e"};
  std::string root_;
  std::string outputPath_;
  std::unique_ptr<handset::ChildProcess> run_;
  pid_t lastRunPid_ = 0;
  bool isUp_ = false;
  std::string failure_;
};

// The processes whose command line or environment names the directory: what a handset there
// has running. Empty once the handset stopped cleanly.
std::vector<pid_t> processesOf(const std::string& directory);

// A path in the build tree (HUSHWELL_BUILD_DIR).
std::string builtProgram(const std::string& relativePath);

}  // namespace e2e
