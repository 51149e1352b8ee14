#pragma once

#include <functional>
#include <memory>

namespace platform {

class RunLoopCore;

// Watches a file descriptor of a RunLoop, made by watchReadable. The descriptor stays the
// caller's; destroying this object stops watching it, also from inside its own callback.
class FdWatch {
 public:
  struct State;

  // onReadable runs while the descriptor has input, and also at end of input or an error, so
  // the callback must read: a read of zero bytes means the other end is gone.
  static std::unique_ptr<FdWatch> create(RunLoopCore& core, int fd, std::function<void()> onReadable);

  explicit FdWatch(std::unique_ptr<State> state);
  ~FdWatch();
  FdWatch(const FdWatch&) = delete;
  FdWatch& operator=(const FdWatch&) = delete;

  // False when the descriptor cannot be watched (closed, or a regular file, which epoll refuses).
  bool isActive() const;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
