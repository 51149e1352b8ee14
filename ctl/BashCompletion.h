#pragma once

#include <string>

namespace ctl {

// The bash completion of hushwellctl: subcommands, their options, and the names of profiles and
// schedules, which it asks hushwellctl itself for. Installed as
// share/bash-completion/completions/hushwellctl, or sourced: source <(hushwellctl completion bash)
std::string bashCompletionScript();

}  // namespace ctl
