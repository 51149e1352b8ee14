#include "platform/gio/SessionNameWatch.h"

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

#include <gio/gio.h>

#include "platform/bus/FdWatch.h"
#include "platform/bus/RunLoop.h"
#include "platform/gio/GioThread.h"

namespace platform {

// The GIO thread learns of a change; a byte through a pipe wakes the loop's thread, which reads
// the latest state. Bytes may merge: only the state at the time of reading counts.
struct SessionNameWatch::State {
  std::function<void(bool)> onOwnerChanged;
  std::atomic<bool> isOwned{false};
  int readEnd = -1;
  int writeEnd = -1;
  guint watchId = 0;
  std::unique_ptr<FdWatch> wakeUps;

  void tell(bool owned) {
    isOwned.store(owned);
    char byte = 1;
    // A full pipe already holds a wake-up, which is all this byte would add.
    (void)::write(writeEnd, &byte, 1);
  }

  void drain() {
    char bytes[64];
    while (::read(readEnd, bytes, sizeof bytes) > 0) {
    }
    onOwnerChanged(isOwned.load());
  }
};

namespace {

void nameAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
  static_cast<SessionNameWatch::State*>(data)->tell(true);
}

void nameVanished(GDBusConnection*, const gchar*, gpointer data) {
  static_cast<SessionNameWatch::State*>(data)->tell(false);
}

}  // namespace

SessionNameWatch::SessionNameWatch(GioThread& thread, RunLoop& loop, const std::string& name,
                                   std::function<void(bool isOwned)> onOwnerChanged)
    : thread_(thread), state_(std::make_unique<State>()) {
  State* state = state_.get();
  state->onOwnerChanged = std::move(onOwnerChanged);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    return;
  }
  state->readEnd = ends[0];
  state->writeEnd = ends[1];
  state->wakeUps = loop.watchReadable(state->readEnd, [state] { state->drain(); });
  // The session bus that GIO finds, as every session program does (DBUS_SESSION_BUS_ADDRESS,
  // else the user's runtime directory). GIO calls back with the first state found.
  thread_.run([state, &name] {
    state->watchId = g_bus_watch_name(G_BUS_TYPE_SESSION, name.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, nameAppeared,
                                      nameVanished, state, nullptr);
  });
}

SessionNameWatch::~SessionNameWatch() {
  State* state = state_.get();
  // Unwatched on the GIO thread, so no callback of GIO's runs after this returns.
  thread_.run([state] {
    if (state->watchId != 0) {
      g_bus_unwatch_name(state->watchId);
    }
  });
  state->wakeUps.reset();
  if (state->readEnd >= 0) {
    (void)::close(state->readEnd);
    (void)::close(state->writeEnd);
  }
}

bool SessionNameWatch::isActive() const { return state_->wakeUps != nullptr && state_->wakeUps->isActive(); }

}  // namespace platform
