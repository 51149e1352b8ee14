#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/TempDirectory.h"
#include "tests/fixtures/RunProcess.h"

// Helpers for the tests of the handset program, which run it as people do.
namespace handset {

// Runs the built `handset` program, whose path the test target defines as HANDSET_PROGRAM
// ("$<TARGET_FILE:handset>"); HUSHWELL_ROOT and HUSHWELL_PACKAGING_DIR of the test's own
// environment are removed unless the options give them.
inline fixtures::ProcessOutcome runHandset(std::vector<std::string> arguments, fixtures::ProcessOptions options = {}) {
  arguments.insert(arguments.begin(), HANDSET_PROGRAM);
  for (std::string name : {"HUSHWELL_ROOT", "HUSHWELL_PACKAGING_DIR"}) {
    bool isGiven = std::any_of(options.environment.begin(), options.environment.end(),
                               [&](const std::string& entry) { return entry.starts_with(name + "="); });
    if (!isGiven) {
      options.unset.push_back(name);
    }
  }
  return fixtures::runProcess(arguments, options);
}

// A handset laid out by `handset init` in a temporary directory, removed afterwards.
class InitializedHandset {
 public:
  InitializedHandset() : root_(directory_.file("phone")) { outcome_ = runHandset({"init", root_}); }

  bool isReady() const { return outcome_.exitStatus == 0; }
  const fixtures::ProcessOutcome& outcome() const { return outcome_; }
  const std::string& root() const { return root_; }
  std::string path(const std::string& handsetPath) const { return root_ + handsetPath; }

 private:
  platform::TempDirectory directory_{"hushwell-handset"};
  std::string root_;
  fixtures::ProcessOutcome outcome_;
};

}  // namespace handset
