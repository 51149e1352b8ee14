#include "platform/ui/TerminalApplication.h"

#include <csignal>
#include <functional>
#include <vector>

#include "platform/Clock.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SignalWatch.h"
#include "platform/bus/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/ReleasePool.h"
#include "platform/ui/TerminalFrontEnd.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The terminal application running now, for setNeedsRepaint.
struct RunningTerminal {
  platform::RunLoop& loop;
  TerminalFrontEnd& frontEnd;
  std::unique_ptr<platform::Timer> pendingRepaint;
};

RunningTerminal* running = nullptr;

void repaintAfterEvent(RunningTerminal& terminal) {
  drainAutoreleasePool();
  terminal.frontEnd.repaint();
}

// Every source of the terminal on the loop; destroying it removes them all.
struct TerminalSources {
  std::unique_ptr<platform::FdWatch> input;
  std::vector<std::unique_ptr<platform::SignalWatch>> signals;
};

TerminalSources watchTerminal(platform::RunLoop& loop, TerminalFrontEnd& frontEnd) {
  TerminalSources sources;
  sources.input = loop.watchReadable(frontEnd.inputFd(), [&loop, &frontEnd] {
    frontEnd.handleInput();
    drainAutoreleasePool();
    if (frontEnd.isFinished()) {
      loop.stop();
    }
  });
  // A signal that asks the program to stop ends the loop, so the terminal is given back in the
  // state it was found.
  for (int signalNumber : StopSignals) {
    sources.signals.push_back(loop.watchSignal(signalNumber, [&loop] { loop.stop(); }));
  }
  sources.signals.push_back(loop.watchSignal(SIGWINCH, [&frontEnd] { frontEnd.handleResize(); }));
  return sources;
}

}  // namespace

void setNeedsRepaint() {
  if (running == nullptr || running->pendingRepaint) {
    return;
  }
  RunningTerminal& terminal = *running;
  // A timer that cannot be armed leaves no repaint pending, so the next request tries again.
  // Painting at once instead would drain the release pool under the event still being handled.
  terminal.pendingRepaint = terminal.loop.addOneShotTimer(platform::now(), [&terminal] {
    repaintAfterEvent(terminal);
    // Dropping the timer from its own callback is allowed; the next request makes a new one.
    terminal.pendingRepaint.reset();
  });
}

std::optional<std::string> runTerminalApplication(std::unique_ptr<ApplicationDelegate> delegate,
                                                  platform::RunLoop& loop) {
  Application application(std::move(delegate));
  application.finishLaunching();
  Window* window = Window::keyWindow();
  if (window == nullptr) {
    return "the application shows no window";
  }
  {
    std::string error;
    std::unique_ptr<TerminalFrontEnd> frontEnd = TerminalFrontEnd::open(*window, error);
    if (!frontEnd) {
      return error;
    }
    RunningTerminal terminal{loop, *frontEnd, nullptr};
    running = &terminal;
    TerminalSources sources = watchTerminal(loop, *frontEnd);
    (void)loop.run();
    running = nullptr;
  }
  application.terminate();
  drainAutoreleasePool();
  return std::nullopt;
}

}  // namespace ui
