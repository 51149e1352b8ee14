/*
 * Watches one directory with inotify and calls onSettled once changes to entries whose names start
 * with a prefix have paused for quietSeconds. create() opens a nonblocking inotify descriptor,
 * adds the directory and registers the descriptor on the loop. Each readable event drains the
 * queue and, on a relevant change, restarts a one-shot timer, so a burst of changes gives one
 * callback. When the directory itself goes away the watch turns inactive and stops reading, but
 * the pending timer still fires.
 */
#include "platform/bus/DirectoryWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "platform/Clock.h"
#include "platform/bus/RunLoop.h"

namespace platform {

struct DirectoryWatch::State {
  RunLoop* loop = nullptr;
  int fd = -1;
  std::string namePrefix;
  double quietSeconds = 1;
  std::function<void()> onSettled;
  std::unique_ptr<FdWatch> readable;
  std::unique_ptr<Timer> settling;
  // Cleared only when the directory is deleted, moved or its watch dropped.
  bool isActive = true;

  // The loop stops watching the descriptor before it is closed.
  ~State() {
    readable.reset();
    if (fd >= 0) {
      ::close(fd);
    }
  }

  // Reads every pending event; true when one of them is a change that counts.
  bool drain() {
    bool changed = false;
    // Aligned so events can be read in place from the buffer.
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
      ssize_t length = ::read(fd, buffer.data(), buffer.size());
      // With IN_NONBLOCK an empty queue makes read fail, which ends the drain.
      if (length <= 0) {
        return changed;
      }
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        // Each record is the fixed header plus len bytes of zero-padded name.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if ((event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
          // The directory is gone: whatever it held changed, and nothing more will come.
          isActive = false;
          changed = true;
          continue;
        }
        // strnlen trims the padding; events about the directory itself carry no name.
        std::string name = event->len > 0 ? std::string(event->name, ::strnlen(event->name, event->len)) : "";
        // A name shorter than the prefix never matches; an empty prefix matches every name.
        if (name.compare(0, namePrefix.size(), namePrefix) == 0) {
          changed = true;
        }
      }
    }
  }

  void onReadable() {
    if (!drain()) {
      return;
    }
    if (!isActive) {
      // Nothing more will arrive, so the descriptor is no longer watched.
      readable.reset();
    }
    // Each change restarts the quiet period; replacing the timer withdraws the one before.
    settling = loop->addOneShotTimer(now() + quietSeconds, [this] {
      // Drops the fired timer before calling out.
      settling.reset();
      // The callback may destroy the watch, and this state with it.
      std::function<void()> callback = onSettled;
      callback();
    });
  }
};

std::unique_ptr<DirectoryWatch> DirectoryWatch::create(RunLoop& loop, const std::string& directory,
                                                       const std::string& namePrefix, double quietSeconds,
                                                       std::function<void()> onSettled) {
  auto state = std::make_unique<State>();
  state->loop = &loop;
  state->namePrefix = namePrefix;
  state->quietSeconds = quietSeconds;
  state->onSettled = std::move(onSettled);
  state->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (state->fd < 0) {
    return nullptr;
  }
  constexpr std::uint32_t changes = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
  if (::inotify_add_watch(state->fd, directory.c_str(), changes) < 0) {
    // Returning destroys state, whose destructor closes the descriptor.
    return nullptr;
  }
  State* raw = state.get();
  // The raw pointer is safe to capture because readable, which owns the callback, lives inside the
  // same state.
  state->readable = loop.watchReadable(state->fd, [raw] { raw->onReadable(); });
  if (!state->readable || !state->readable->isActive()) {
    return nullptr;
  }
  return std::make_unique<DirectoryWatch>(std::move(state));
}

DirectoryWatch::DirectoryWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

DirectoryWatch::~DirectoryWatch() = default;

bool DirectoryWatch::isActive() const { return state_->isActive; }

}  // namespace platform
