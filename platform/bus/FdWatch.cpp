/*
 * Wraps one sd-event I/O source for a descriptor. create registers onEvent for EPOLLIN with the
 * State as userdata, and the State holds the source in an EventSourceHandle, so the source goes
 * with the FdWatch. When the core has no event, the descriptor is negative or the add fails, a
 * watch is still returned, with no source, and isActive is false.
 */
#include "platform/bus/FdWatch.h"

#include <sys/epoll.h>

#include "platform/bus/RunLoopCore.h"

namespace platform {

struct FdWatch::State {
  RunLoopCore* core = nullptr;
  EventSourceHandle source;
  std::function<void()> onReadable;
};

namespace {

int onEvent(sd_event_source* source, int fd, uint32_t events, void* userdata) {
  auto* state = static_cast<FdWatch::State*>(userdata);
  // The callback may destroy the watch, and its state with it.
  RunLoopCore* core = state->core;
  // A local copy keeps the function object being run alive even if the call frees the State.
  std::function<void()> onReadable = state->onReadable;
  core->invoke(onReadable);
  return 0;
}

}  // namespace

std::unique_ptr<FdWatch> FdWatch::create(RunLoopCore& core, int fd, std::function<void()> onReadable) {
  auto state = std::make_unique<State>();
  state->core = &core;
  state->onReadable = std::move(onReadable);
  sd_event_source* source = nullptr;
  if (core.event() != nullptr && fd >= 0 &&
      sd_event_add_io(core.event(), &source, fd, EPOLLIN, onEvent, state.get()) >= 0) {
    state->source.reset(source);
  }
  return std::make_unique<FdWatch>(std::move(state));
}

FdWatch::FdWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

FdWatch::~FdWatch() = default;

bool FdWatch::isActive() const { return static_cast<bool>(state_->source); }

}  // namespace platform
