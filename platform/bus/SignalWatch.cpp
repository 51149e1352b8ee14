/*
 * Delivers process signals to a run loop through a pipe. A handler writes one byte, and the loop,
 * watching the read end, drains the pipe and calls the program's callback. A process-wide table
 * maps each signal to its pipe and holds at most one watch per signal. create builds the pipe, the
 * loop source and then the handler, and the destructor takes them down.
 */
#include "platform/bus/SignalWatch.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include "platform/bus/RunLoopCore.h"

namespace platform {

struct SignalWatch::State {
  RunLoopCore* core = nullptr;
  int signalNumber = 0;
  int readEnd = -1;
  int writeEnd = -1;
  bool isHandlerInstalled = false;
  struct sigaction previous {};
  EventSourceHandle source;
  std::function<void()> onSignal;
};

namespace {

// For each signal, the descriptor its handler writes to plus one, so that the zero every entry
// starts with means none. The handler only reads this table and calls write(2), both safe
// inside a signal handler.
std::atomic<int> pipeForSignal[NSIG];

void onProcessSignal(int signalNumber) {
  // write(2) may change errno, and the interrupted code may be about to read it.
  int savedErrno = errno;
  int writeEnd = pipeForSignal[signalNumber].load() - 1;
  if (writeEnd >= 0) {
    char byte = 1;
    (void)write(writeEnd, &byte, 1);
  }
  errno = savedErrno;
}

int onPipeReadable(sd_event_source* source, int fd, uint32_t events, void* userdata) {
  auto* state = static_cast<SignalWatch::State*>(userdata);
  char drained[64];
  // Draining every byte merges signals that arrived together into one callback.
  while (read(fd, drained, sizeof drained) > 0) {
  }
  // The callback may destroy the watch, and its state with it.
  RunLoopCore* core = state->core;
  std::function<void()> onSignal = state->onSignal;
  core->invoke(onSignal);
  return 0;
}

bool install(SignalWatch::State& state) {
  int expected = 0;
  // Claiming the slot only from zero means a second watch for the same signal finds it taken and
  // stays inactive.
  if (!pipeForSignal[state.signalNumber].compare_exchange_strong(expected, state.writeEnd + 1)) {
    return false;
  }
  struct sigaction action {};
  action.sa_handler = onProcessSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (sigaction(state.signalNumber, &action, &state.previous) != 0) {
    pipeForSignal[state.signalNumber].store(0);
    return false;
  }
  state.isHandlerInstalled = true;
  return true;
}

}  // namespace

std::unique_ptr<SignalWatch> SignalWatch::create(RunLoopCore& core, int signalNumber, std::function<void()> onSignal) {
  auto state = std::make_unique<State>();
  state->core = &core;
  state->signalNumber = signalNumber;
  state->onSignal = std::move(onSignal);
  int ends[2];
  if (core.event() == nullptr || signalNumber <= 0 || signalNumber >= NSIG ||
      pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    // This is an inert watch with no pipe and no handler, so isActive is false. The range check
    // also keeps the table index below NSIG.
    return std::make_unique<SignalWatch>(std::move(state));
  }
  state->readEnd = ends[0];
  state->writeEnd = ends[1];
  sd_event_source* source = nullptr;
  if (sd_event_add_io(core.event(), &source, state->readEnd, EPOLLIN, onPipeReadable, state.get()) >= 0) {
    state->source.reset(source);
    if (!install(*state)) {
      // Without its handler the source is dropped. The pipe stays open until the destructor closes
      // it.
      state->source.reset();
    }
  }
  return std::make_unique<SignalWatch>(std::move(state));
}

SignalWatch::SignalWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

SignalWatch::~SignalWatch() {
  // The handler and the table entry are withdrawn before the pipe is closed, so no signal writes
  // to a descriptor that is closed or reused.
  if (state_->isHandlerInstalled) {
    (void)sigaction(state_->signalNumber, &state_->previous, nullptr);
    pipeForSignal[state_->signalNumber].store(0);
  }
  state_->source.reset();
  if (state_->readEnd >= 0) {
    close(state_->readEnd);
    close(state_->writeEnd);
  }
}

bool SignalWatch::isActive() const { return state_->isHandlerInstalled; }

}  // namespace platform
