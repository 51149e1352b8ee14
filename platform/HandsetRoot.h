#pragma once

#include <string>
#include <string_view>

namespace platform {

// The directory that stands for "/" of the handset: HUSHWELL_ROOT, or "/" when unset or empty.
// Read afresh on each call, so tests may change the environment.
std::string handsetRoot();

// Maps an absolute handset path ("/Applications/...") to the file system path under the
// handset root. This is the one place where roots and handset paths are joined.
std::string handsetPath(std::string_view path);
// The same under a given root, for a program that looks at a handset other than its own (the
// simulator examining a directory it was given).
std::string handsetPathUnder(std::string_view root, std::string_view path);

}  // namespace platform
