// A few screens of made-up rows that exercise every widget of the toolkit in the terminal.
// Usage: ui_demo [pictures directory]

#include <cstdio>

#include "platform/bus/RunLoop.h"
#include "platform/ui/TerminalApplication.h"
#include "platform/ui/demo/DemoScreens.h"

int main(int argc, char** argv) {
  std::string pictures = argc > 1 ? argv[1] : UI_DEMO_PICTURES;
  platform::RunLoop loop;
  if (auto failure = ui::runTerminalApplication(demo::makeDemoDelegate(pictures), loop)) {
    std::fprintf(stderr, "ui_demo: %s\n", failure->c_str());
    return 1;
  }
  return 0;
}
