#pragma once

// A program as a person meets it in a terminal: started in an 80x24 pseudo-terminal, its output
// read as it comes, keys written to it. For benchmarks that time whole processes.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

class TerminalInPty {
 public:
  // arguments[0] is the program's path; environment entries are "NAME=value", added to ours.
  explicit TerminalInPty(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      for (const std::string& entry : environment) {
        ::putenv(const_cast<char*>(entry.c_str()));
      }
      std::vector<char*> argv;
      for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~TerminalInPty() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
      ::close(master_);
    }
  }
  TerminalInPty(const TerminalInPty&) = delete;
  TerminalInPty& operator=(const TerminalInPty&) = delete;

  bool isRunning() const { return pid_ > 0; }

  // Reads until the text has been seen (ncurses may split it with cursor moves, so this looks
  // for it in what arrived), or the deadline passes.
  bool waitFor(const std::string& text, double seconds = 10) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      if (seen_.find(text) != std::string::npos) {
        seen_.clear();
        return true;
      }
      (void)readSome(50);
    }
    return false;
  }
  // Waits for the next output after a key: the repaint that the key caused.
  bool waitForOutput(double seconds = 5) {
    seen_.clear();
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      if (readSome(50)) {
        return true;
      }
    }
    return false;
  }
  void press(const std::string& keys) { (void)!::write(master_, keys.data(), keys.size()); }
  // Reads whatever else is on its way, so the next measurement starts clean.
  void drain() {
    while (readSome(20)) {
    }
    seen_.clear();
  }

 private:
  bool readSome(int milliseconds) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, milliseconds) <= 0) {
      return false;
    }
    char buffer[8192];
    ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) {
      return false;
    }
    seen_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::string seen_;
};

}  // namespace bench
