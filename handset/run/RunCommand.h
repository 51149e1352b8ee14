#pragma once

#include <optional>
#include <string>
#include <vector>

namespace handset {

struct RunArguments {
  std::vector<std::string> directory;  // DIR when given (at most one)
  std::optional<std::string> at;
  double sleepTimeout = 30;
};

// Parses DIR [--at "YYYY-MM-DD HH:MM:SS"] [--sleep-timeout SECONDS]; none, with `failure`
// saying why, on anything else.
std::optional<RunArguments> parseRunArguments(const std::vector<std::string>& arguments, std::string& failure);

// handset run [DIR] [--at TIME] [--sleep-timeout SECONDS]: runs the handset in the foreground
// until Ctrl-C or `handset stop`. Gives the exit status.
int runCommand(const std::vector<std::string>& arguments);

}  // namespace handset
