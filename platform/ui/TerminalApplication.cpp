#include "platform/ui/TerminalApplication.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/ui/ReleasePool.h"
#include "platform/ui/TerminalFrontEnd.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

int stopPipeWriteEnd = -1;

void onStopSignal(int) {
  int saved = errno;
  char byte = 1;
  (void)!::write(stopPipeWriteEnd, &byte, 1);
  errno = saved;
}

// A signal that asks the program to stop becomes a byte on a pipe, so the loop ends cleanly and
// the terminal is given back in the state it was found.
class StopSignalPipe {
 public:
  StopSignalPipe() {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
      fds_[0] = fds_[1] = -1;
      return;
    }
    stopPipeWriteEnd = fds_[1];
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(StopSignals); ++i) {
      ::sigaction(StopSignals[i], &action, &previous_[i]);
    }
  }
  ~StopSignalPipe() {
    if (fds_[0] < 0) {
      return;
    }
    for (std::size_t i = 0; i < std::size(StopSignals); ++i) {
      ::sigaction(StopSignals[i], &previous_[i], nullptr);
    }
    stopPipeWriteEnd = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  StopSignalPipe(const StopSignalPipe&) = delete;
  StopSignalPipe& operator=(const StopSignalPipe&) = delete;

  int readEnd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
  struct sigaction previous_[std::size(StopSignals)] {};
};

void runLoop(TerminalFrontEnd& frontEnd, std::vector<PollSource>& sources, const StopSignalPipe& stop) {
  while (!frontEnd.isFinished()) {
    std::vector<pollfd> watched;
    watched.push_back({frontEnd.inputFd(), POLLIN, 0});
    watched.push_back({stop.readEnd(), POLLIN, 0});
    for (const PollSource& source : sources) {
      watched.push_back({source.fd, source.events, 0});
    }
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno != EINTR) {
        return;
      }
      // A resize interrupts the wait; its report is read with the keys.
      frontEnd.handleInput();
      continue;
    }
    if (watched[1].revents != 0) {
      return;
    }
    if (watched[0].revents != 0) {
      frontEnd.handleInput();
    }
    bool isAnySourceReady = false;
    for (std::size_t i = 0; i < sources.size(); ++i) {
      if (watched[i + 2].revents != 0 && sources[i].onReady) {
        sources[i].onReady();
        isAnySourceReady = true;
      }
    }
    if (isAnySourceReady) {
      drainAutoreleasePool();
      frontEnd.repaint();
    }
  }
}

}  // namespace

std::optional<std::string> runTerminalApplication(std::unique_ptr<ApplicationDelegate> delegate,
                                                  std::vector<PollSource> sources) {
  Application application(std::move(delegate));
  application.finishLaunching();
  Window* window = Window::keyWindow();
  if (window == nullptr) {
    return "the application shows no window";
  }
  StopSignalPipe stop;
  {
    std::string error;
    std::unique_ptr<TerminalFrontEnd> frontEnd = TerminalFrontEnd::open(*window, error);
    if (!frontEnd) {
      return error;
    }
    runLoop(*frontEnd, sources, stop);
  }
  application.terminate();
  drainAutoreleasePool();
  return std::nullopt;
}

}  // namespace ui
