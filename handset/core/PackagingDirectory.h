#pragma once

#include <optional>
#include <string>

namespace handset {

// The directory that holds the installed files (its "Hushwell.app" is the app bundle), looked for
// in this order: the environment variable HUSHWELL_PACKAGING_DIR; the copy installed beside the
// program ("<dir of handset>/../share/hushwell/packaging"); the source tree this program was built
// from. A directory counts only when it holds "Hushwell.app/settings.plist".
//
// None, with the reason in `failure`, when HUSHWELL_PACKAGING_DIR names an unusable directory
// (it is never silently passed over) or when no candidate is usable.
std::optional<std::string> findPackagingDirectory(std::string& failure);

}  // namespace handset
