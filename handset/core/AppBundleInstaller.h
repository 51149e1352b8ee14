#pragma once

#include <string>

namespace handset {

// Copies "<packagingDirectory>/Hushwell.app" to "/Applications/Hushwell.app" under the handset
// root: directories and regular files, keeping the files' execute permission. Anything else in
// the bundle (a symbolic link, a device) is refused rather than followed.
bool installAppBundle(const std::string& packagingDirectory, std::string& failure);

}  // namespace handset
