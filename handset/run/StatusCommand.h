#pragma once

#include <string>
#include <vector>

namespace handset {

// handset status [DIR] [--json]: what the running handset sounds like now, Hushwell's state,
// sleep and power-ups, the daemon's process, and the latest commands and preference notices.
int statusCommand(const std::vector<std::string>& arguments);

}  // namespace handset
