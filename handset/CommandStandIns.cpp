#include "handset/CommandStandIns.h"

#include "handset/LayoutFiles.h"

namespace handset {
namespace {

struct StandIn {
  const char* handsetPath;
  // "../" once per directory between the command and the handset root.
  const char* upToRoot;
};

constexpr StandIn StandIns[] = {
    {"/bin/launchctl", ".."},
    {"/usr/bin/killall", "../.."},
    {"/usr/bin/xdg-open", "../.."},
};

// The script holds no text from outside: it finds the handset root from its own location when it
// runs, and printf %q quotes every argument (spaces, quotes, "$(...)", new lines) so that the line
// is exactly one line and nothing in it is ever run.
std::string script(const StandIn& standIn) {
  return std::string(
             "#!/bin/bash\n"
             "# Stand-in for the handset's ") +
         standIn.handsetPath +
         ": records the call in the handset's command log and succeeds.\n"
         "unset CDPATH\n"
         "root=$(cd -- \"$(dirname -- \"$0\")/" +
         standIn.upToRoot +
         "\" && pwd) || exit 0\n"
         "log=\"$root" +
         CommandsLogFilePath +
         "\"\n"
         "mkdir -p -- \"${log%/*}\" 2>/dev/null\n"
         "printf -v line '%q ' '" +
         standIn.handsetPath +
         "' \"$@\"\n"
         "printf '%s\\n' \"${line% }\" >>\"$log\" 2>/dev/null\n"
         "exit 0\n";
}

}  // namespace

bool installCommandStandIns(std::string& failure) {
  for (const StandIn& standIn : StandIns) {
    if (!writeNewHandsetFile(standIn.handsetPath, script(standIn), 0755, failure)) {
      return false;
    }
  }
  return makeHandsetDirectory("/private/var/log/handset", failure);
}

}  // namespace handset
