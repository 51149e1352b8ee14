#pragma once

#include <string>
#include <vector>

// The subcommands that act on a running handset through its files and its bus. Each gives the
// exit status and says what went wrong in one line.
namespace handset {

// handset ringer on|off [DIR]: moves the ringer switch: writes "RingerState" to the hardware
// state, then posts "com.apple.springboard.ringerstate".
int ringerCommand(const std::vector<std::string>& arguments);

// handset post NAME [DIR]: posts a system-wide notification.
int postCommand(const std::vector<std::string>& arguments);

// handset sleep [DIR]: puts the handset to sleep and says how the clients answered.
int sleepCommand(const std::vector<std::string>& arguments);

// handset wake [DIR]: wakes the sleeping handset.
int wakeCommand(const std::vector<std::string>& arguments);

}  // namespace handset
