#pragma once

#include <string>
#include <vector>

// Runs one of the handset's own commands (the push service's loader, killall). A Linux device
// has neither: there the command is skipped, and said once per program on standard error (the
// journal of the daemon's unit), since it is the device's nature rather than a failure.
void RunSystemCommand(const std::vector<std::string>& arguments);
