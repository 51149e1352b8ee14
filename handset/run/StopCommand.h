#pragma once

#include <string>
#include <vector>

namespace handset {

// handset stop [DIR]: stops the running handset (as Ctrl-C would) and waits until it has
// stopped. Gives the exit status.
int stopCommand(const std::vector<std::string>& arguments);

}  // namespace handset
