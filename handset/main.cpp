// handset: the handset simulator's command. Each subcommand lives in a file of its own and is
// listed once in the table below; the usage text is made from the table.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "handset/core/InitCommand.h"
#include "handset/run/CalendarCommand.h"
#include "handset/run/ControlCommands.h"
#include "handset/run/RunCommand.h"
#include "handset/run/StatusCommand.h"
#include "handset/run/StopCommand.h"

namespace {

// A command name, its usage text, and the function that receives the arguments after the name;
// that function's result becomes the exit status.
struct Subcommand {
  std::string_view name;
  std::string_view synopsis;
  int (*run)(const std::vector<std::string>& arguments);
};

// The order here is the order of the usage text. A synopsis with several lines carries its own
// indentation after the first line, because printUsage indents only the first.
constexpr Subcommand Subcommands[] = {
    {"init", "init DIR                 lay out a fresh handset in DIR (new or empty)", handset::initCommand},
    {"run",
     "run DIR [--at \"YYYY-MM-DD HH:MM:SS\"] [--sleep-timeout SECONDS]\n"
     "                           run the handset until Ctrl-C: its bus, power and launch services, Hushwelld",
     handset::runCommand},
    {"stop", "stop DIR                 stop the running handset", handset::stopCommand},
    {"ringer", "ringer on|off DIR        move the ringer switch", handset::ringerCommand},
    {"sleep", "sleep DIR                put the handset to sleep", handset::sleepCommand},
    {"wake", "wake DIR                 wake the sleeping handset", handset::wakeCommand},
    {"post", "post NAME DIR            post a system-wide notification", handset::postCommand},
    {"status", "status DIR [--json]      what the handset sounds like, Hushwell's state, power, logs",
     handset::statusCommand},
    {"calendar",
     "calendar list DIR        calendars and events\n"
     "  calendar add DIR --title T --calendar ID|TITLE --start \"YYYY-MM-DD HH:MM\" --end ...\n"
     "                           [--all-day] [--availability busy|free|tentative|unavailable]\n"
     "                           [--notes T] [--location T] [--repeat daily|weekly|monthly|yearly\n"
     "                           [--interval N] [--count N] [--until DATE] [--specifier D=0MO,0WE]]\n"
     "  calendar remove EVENT DIR",
     handset::calendarCommand},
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
  // A missing command prints the usage to standard error with status 2, just as an unknown one
  // does; only an explicit request for help goes to standard output with 0.
  if (argc < 2) {
    printUsage(std::cerr);
    return 2;
  }
  std::string_view name = argv[1];
  if (name == "help" || name == "-h" || name == "--help") {
    printUsage(std::cout);
    return 0;
  }
  // The first entry whose name matches runs. The program name and the command name are left out,
  // so `handset stop /tmp/p` passes {"/tmp/p"}.
  for (const Subcommand& subcommand : Subcommands) {
    if (subcommand.name == name) {
      return subcommand.run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  std::cerr << "handset: unknown command '" << name << "'\n";
  printUsage(std::cerr);
  return 2;
}
