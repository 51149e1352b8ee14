// hushwell-setup: lays out the handset root of a Linux device (HUSHWELL_ROOT) from the installed
// files, keeping everything of the owner's. The package's maintainer script runs it, then
// Upgradix. Exit status 0 when the root is ready.

#include <iostream>

#include "handset/core/PackagingDirectory.h"
#include "platform/HandsetRoot.h"
#include "setup/DeviceRoot.h"

int main() {
  std::string failure;
  auto packaging = handset::findPackagingDirectory(failure);
  if (!packaging || !layOutDeviceRoot(*packaging, failure)) {
    std::cerr << "hushwell-setup: " << failure << "\n";
    return 1;
  }
  std::cout << "hushwell-setup: the handset root " << platform::handsetRoot() << " is ready\n";
  return 0;
}
