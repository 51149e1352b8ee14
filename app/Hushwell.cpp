// Hushwell, the settings app: table screens in the terminal on the handset named by
// HUSHWELL_ROOT. It talks to the daemon only through its files and the handset bus.

#include <cstdio>
#include <memory>

#include "app/model/InterProcessOutlets.h"
#include "app/screens/HushwellAppDelegate.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "platform/ui/TerminalApplication.h"

int main() {
  platform::RunLoop loop;
  // The bus lives on the loop that also carries the keys, so the daemon's reports arrive between them.
  platform::HandsetBus bus{loop};
  platform::SystemNotificationCenter center{bus};
  SetInterProcessOutlets(InterProcessOutletsFor(center));
  PrepareHushwellScreens();
  auto failure = ui::runTerminalApplication(std::make_unique<HushwellAppDelegate>(), loop);
  // The records observe through the centre: let them go before it does.
  SetInterProcessOutlets({});
  if (failure) {
    std::fprintf(stderr, "Hushwell: %s\n", failure->c_str());
    return 1;
  }
  return 0;
}
