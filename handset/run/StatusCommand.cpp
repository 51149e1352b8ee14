/*
 * Parses the `handset status` arguments, finds the running handset and prints its gathered status
 * as text or JSON; exits 2 on bad usage, 1 when no running handset is found, and 0 otherwise.
 */
#include "handset/run/StatusCommand.h"

#include <iostream>

#include "handset/run/RunningHandset.h"
#include "handset/run/StatusFormat.h"
#include "handset/run/StatusReport.h"

namespace handset {

int statusCommand(const std::vector<std::string>& arguments) {
  constexpr const char* Usage = "handset status DIR [--json]";
  std::vector<std::string> directory;
  bool isJson = false;
  for (const std::string& argument : arguments) {
    if (argument == "--json") {
      isJson = true;
    } else if (argument.starts_with("-") || !directory.empty()) {
      std::cerr << "handset status: usage: " << Usage << "\n";
      return 2;
    } else {
      directory.push_back(argument);
    }
  }
  std::string failure;
  auto handset = findRunningHandset(directory, 0, Usage, failure);
  if (!handset) {
    std::cerr << "handset status: " << failure << "\n";
    return 1;
  }
  StatusReport report = gatherStatus(*handset);
  std::cout << (isJson ? statusJson(report) : statusText(report));
  return 0;
}

}  // namespace handset
