// handset: the handset simulator's command. Each subcommand lives in a file of its own and is
// listed once in the table below; the usage text is made from the table.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "handset/InitCommand.h"

namespace {

struct Subcommand {
  std::string_view name;
  std::string_view synopsis;
  int (*run)(const std::vector<std::string>& arguments);
};

constexpr Subcommand Subcommands[] = {
    {"init", "init DIR            lay out a fresh handset in DIR (new or empty)", handset::initCommand},
};

void printUsage(std::ostream& out) {
  out << "usage: handset COMMAND [ARGUMENTS]\n"
         "Every command works on the handset in DIR, or in HUSHWELL_ROOT when DIR is not given.\n"
         "Commands:\n";
  for (const Subcommand& subcommand : Subcommands) {
    out << "  " << subcommand.synopsis << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    printUsage(std::cerr);
    return 2;
  }
  std::string_view name = argv[1];
  if (name == "help" || name == "-h" || name == "--help") {
    printUsage(std::cout);
    return 0;
  }
  for (const Subcommand& subcommand : Subcommands) {
    if (subcommand.name == name) {
      return subcommand.run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  std::cerr << "handset: unknown command '" << name << "'\n";
  printUsage(std::cerr);
  return 2;
}
