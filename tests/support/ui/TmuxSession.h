#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A program running in a terminal of its own: a detached session of a private tmux server (its
// socket in a fresh temporary directory), for end-to-end tests. The server is killed and the
// directory removed when the session object goes, also when a test fails.
class TmuxSession {
 public:
  // Starts command (an argument vector) in a width by height terminal with the given extra
  // environment ("NAME=value"); none when tmux cannot be started.
  static std::unique_ptr<TmuxSession> start(const std::vector<std::string>& command, int width, int height,
                                            const std::vector<std::string>& environment = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux's names ("Down", "Enter", "Escape", "Tab", "Space", "BSpace") or single letters.
  bool sendKeys(const std::vector<std::string>& keys);
  // Text typed as it stands.
  bool sendText(const std::string& text);
  // The terminal's lines as text. After the program has ended, what it left on the terminal.
  std::string capture();
  // Waits until the terminal shows text (or, with isAbsent, no longer shows it); false when the
  // timeout passes first.
  bool waitFor(std::string_view text, std::chrono::milliseconds timeout, bool isAbsent = false);
  // Waits until the program has ended; gives its exit status (128 + the signal's number when a
  // signal ended it), or none when it still runs at the timeout.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);

 private:
  explicit TmuxSession(std::string directory) : directory_(std::move(directory)) {}
  std::optional<std::string> tmux(std::vector<std::string> arguments);

  std::string directory_;
};

}  // namespace ui
