#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class GioThread;
class RunLoop;

// Follows whether a well-known name is owned on the session bus (a session service started,
// ended, started again). The callback runs on the RunLoop's thread: once with the state found
// at the start, then on every change. Without a session bus the name reads as not owned.
class SessionNameWatch {
 public:
  SessionNameWatch(GioThread& thread, RunLoop& loop, const std::string& name,
                   std::function<void(bool isOwned)> onOwnerChanged);
  ~SessionNameWatch();
  SessionNameWatch(const SessionNameWatch&) = delete;
  SessionNameWatch& operator=(const SessionNameWatch&) = delete;

  // False when the changes cannot be carried to the loop.
  bool isActive() const;

  // Shared with GIO's callbacks.
  struct State;

 private:
  GioThread& thread_;
  std::unique_ptr<State> state_;
};

}  // namespace platform
