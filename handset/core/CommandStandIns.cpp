#include "handset/core/CommandStandIns.h"

#include <string_view>

#include "handset/core/LayoutFiles.h"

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
// is exactly one line and nothing in it is ever run. Only the constants above fill it in.
constexpr std::string_view ScriptTemplate = R"(#!/bin/bash
# Stand-in for the handset's @COMMAND@: records the call in the handset's command log and succeeds.
# Only shell built-ins run here: the daemon waits for every stand-in it starts.
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
log="$here/@UP@@LOG@"
[[ -d ${log%/*} ]] || mkdir -p -- "${log%/*}" 2>/dev/null
printf -v line '%q ' '@COMMAND@' "$@"
printf '%s\n' "${line% }" >>"$log" 2>/dev/null
exit 0
)";

void replaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
    text.replace(at, placeholder.size(), value);
    at += value.size();
  }
}

std::string script(const StandIn& standIn) {
  std::string text(ScriptTemplate);
  replaceAll(text, "@COMMAND@", standIn.handsetPath);
  replaceAll(text, "@UP@", standIn.upToRoot);
  replaceAll(text, "@LOG@", CommandsLogFilePath);
  return text;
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
