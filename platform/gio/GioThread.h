#pragma once

#include <functional>
#include <memory>

namespace platform {

// GLib's default main context, run on a thread of its own. GIO's settings backends learn of
// changes made by other processes (a key file rewritten, a dconf update) only while that context
// runs, and the program's own loop is not GLib's; so everything of GIO lives on this thread and
// the rest of the program reaches it through run(). While nothing changes the thread sleeps.
// One per process, made before any other GIO use.
class GioThread {
 public:
  GioThread();
  // Ends the context's loop and joins the thread.
  ~GioThread();
  GioThread(const GioThread&) = delete;
  GioThread& operator=(const GioThread&) = delete;

  // Runs the work on the GIO thread and returns once it ran.
  void run(const std::function<void()>& work);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
