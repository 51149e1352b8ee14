#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"

namespace ui {

// A file descriptor to watch beside the terminal, and what to do when it is ready.
struct PollSource {
  int fd = -1;
  short events = 0;  // poll(2) events, usually POLLIN
  std::function<void()> onReady;
};

// Runs the application in the terminal: launches it, shows its key window, turns keys into taps
// until the person quits (or SIGINT, SIGTERM or SIGHUP arrives), then terminates it. The screen
// is repainted after each ready source, since a source may have changed what the screens show.
// Gives none after a normal end, or why the application could not be shown (no terminal, no
// window); the caller reports it.
std::optional<std::string> runTerminalApplication(std::unique_ptr<ApplicationDelegate> delegate,
                                                  std::vector<PollSource> sources = {});

}  // namespace ui
