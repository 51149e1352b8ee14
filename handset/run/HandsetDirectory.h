#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace handset {

// The handset a subcommand acts on: the DIR argument at `index`, else HUSHWELL_ROOT. It must be a
// directory that `handset init` laid out. On success the directory (absolute, links resolved)
// becomes the handset root of this process and of the programs it starts. On failure, `failure`
// says in one line what is wrong and how to mend it; `usage` is the command's synopsis.
std::optional<std::string> findHandset(const std::vector<std::string>& arguments, std::size_t index,
                                       const std::string& usage, std::string& failure);

// Whether the directory holds a handset that `handset init` laid out.
bool holdsHandset(const std::string& directory);

}  // namespace handset
