#include "daemon/profiles/systemCommand.h"

#include <iostream>
#include <set>

#include "platform/CommandRunner.h"

void RunSystemCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    return;
  }
  if (!platform::resolveCommand(arguments.front())) {
    // Never destroyed: commands may be skipped until the process ends.
    static auto* reported = new std::set<std::string>;
    if (reported->insert(arguments.front()).second) {
      std::cerr << "Hushwelld: " << arguments.front() << " is not on this device; skipped\n";
    }
    return;
  }
  // The exit status tells nothing the daemon could act on.
  (void)platform::runCommand(arguments);
}
