#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class RunLoop;

// Tells a RunLoop's owner that files of one directory changed, once the changes have settled:
// every change (a file written, created, removed or renamed into place) restarts a quiet period,
// and the callback runs when the period passes without another. The kernel reports the changes
// (inotify), so watching costs no wake-up while nothing changes.
class DirectoryWatch {
 public:
  struct State;

  // Only names beginning with namePrefix count (all names when it is empty). None when the
  // directory cannot be watched (it does not exist, or the kernel refuses another watch).
  static std::unique_ptr<DirectoryWatch> create(RunLoop& loop, const std::string& directory,
                                                const std::string& namePrefix, double quietSeconds,
                                                std::function<void()> onSettled);

  explicit DirectoryWatch(std::unique_ptr<State> state);
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // False once the directory itself was removed or moved away: nothing more will be reported,
  // and a new watch is needed for a directory made again at that path.
  bool isActive() const;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
