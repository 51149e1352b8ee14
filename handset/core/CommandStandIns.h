#pragma once

#include <string>

namespace handset {

// Stand-ins for the system commands the programs run ("/bin/launchctl", "/usr/bin/killall",
// "/usr/bin/xdg-open"). Each appends the command's handset path and its arguments as one line to
// "/private/var/log/handset/commands.log" of the handset it lies in, and succeeds.
bool installCommandStandIns(std::string& failure);

// Where the stand-ins record their calls.
inline constexpr const char* CommandsLogFilePath = "/private/var/log/handset/commands.log";

}  // namespace handset
