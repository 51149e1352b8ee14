#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Every handset command works on one handset directory: the DIR argument when given, else the
// environment variable HUSHWELL_ROOT.
namespace handset {

// The absolute handset directory from arguments[index], or from HUSHWELL_ROOT when there is no
// such argument; none when neither is given.
std::optional<std::string> handsetDirectoryArgument(const std::vector<std::string>& arguments, std::size_t index);

// Makes the directory the handset root of this process and of every program it starts.
bool selectHandsetRoot(const std::string& directory);

}  // namespace handset
