#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {
class RunLoop;
}

namespace ui {

class ApplicationDelegate;

// Runs the application in the terminal on the program's run loop, the same loop that carries its
// bus: launches it, shows its key window, turns keys into taps until the person quits (or SIGINT,
// SIGTERM or SIGHUP arrives), then terminates it. Gives none after a normal end, or why the
// application could not be shown (no terminal, no window); the caller reports it.
std::optional<std::string> runTerminalApplication(std::unique_ptr<ApplicationDelegate> delegate,
                                                  platform::RunLoop& loop);

// Asks the running terminal application to repaint once the current event is over, because
// something other than a key (a bus notification, a timer) changed what the screens show.
// Requests made before the repaint come together in one. Does nothing when none runs.
void setNeedsRepaint();

}  // namespace ui
