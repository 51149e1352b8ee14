#pragma once

#include <string>
#include <vector>

namespace handset {

// handset init [DIR]: lays out a fresh handset in DIR (or in HUSHWELL_ROOT). DIR must be new or
// empty. Everything is built in a hidden directory inside DIR and moved into place at the end,
// so a failure leaves DIR as it was. Gives the exit status.
int initCommand(const std::vector<std::string>& arguments);

}  // namespace handset
