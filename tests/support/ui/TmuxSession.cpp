/*
 * Runs a program inside a detached session of a private tmux server and reads back what its
 * terminal shows. Every tmux call goes through tmux(), which adds the private socket, and then
 * through runCaptured, which spawns the command and keeps its standard output only on exit status
 * 0. start() wraps the program in a bash script that prints an exit marker with the status.
 * waitForExit polls capture() until that marker appears, and waitFor polls for given text. The
 * destructor kills the server and deletes the temporary directory.
 */
#include "tests/support/ui/TmuxSession.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// posix_spawnp needs the process environment passed explicitly.
extern char** environ;

namespace ui {
namespace {

constexpr const char* SessionName = "test";
// waitForExit reads the number that follows this marker.
constexpr const char* ExitNote = "[program exited with status ";
constexpr auto PollInterval = std::chrono::milliseconds(20);

// Runs a program found on PATH with its standard output captured; none unless it exits with 0.
std::optional<std::string> runCaptured(const std::vector<std::string>& arguments) {
  int pipeFds[2];
  // O_CLOEXEC keeps the child from inheriting these descriptors. Only the dup2'd standard output
  // reaches it, since dup2 clears that flag.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  // Standard input comes from /dev/null, so tmux cannot wait on the test's input. Standard error
  // is inherited.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  // Searches PATH for argv[0]. The result is an error number, not -1 with errno set.
  int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // The parent's write end is already closed, so read reaches end of file once every holder of the
  // write end has exited.
  std::string output;
  if (spawned == 0) {
    char buffer[4096];
    ssize_t got = 0;
    // Keeps reading after EINTR and stops at end of file or any other error.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
      if (got > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
  ::close(pipeFds[0]);
  // The read end is closed before this point in both cases, so a failed spawn leaks no descriptor.
  if (spawned != 0) {
    return std::nullopt;
  }
  int status = 0;
  // Retries the wait when a signal interrupts it, so the child is always reaped.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal, or one that exits nonzero, gives none, even if it wrote output.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return output;
}

}  // namespace

std::unique_ptr<TmuxSession> TmuxSession::start(const std::vector<std::string>& command, int width, int height,
                                                const std::vector<std::string>& environment) {
  const char* temporary = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp.
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/tmux-test-XXXXXX";
  // mkdtemp rewrites the XXXXXX inside pattern, so pattern then holds the new directory's path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    return nullptr;
  }
  // Made before the first tmux call, because tmux() needs directory_. An early return destroys the
  // session, which kills the server and removes the directory.
  std::unique_ptr<TmuxSession> session(new TmuxSession(pattern));
  std::vector<std::string> arguments = {
      "new-session", "-d", "-s", SessionName, "-x", std::to_string(width), "-y", std::to_string(height)};
  for (const std::string& variable : environment) {
    // Each variable is passed as a separate "-e NAME=value" pair.
    arguments.insert(arguments.end(), {"-e", variable});
  }
  // tmux does not always learn a pane's exit status, so a fixed script writes it into the pane
  // when the program ends and then keeps the pane open until the server is killed. The command's
  // words are passed as the script's arguments, never pasted into it.
  arguments.insert(arguments.end(),
                   {"bash", "-c", std::string("\"$@\"; echo \"") + ExitNote + "$?]\"; exec sleep 86400", "bash"});
  // For example, command {"prog", "--x"} makes bash run with $0 = "bash" and "$@" = prog --x. The
  // script then prints "[program exited with status N]" and sleeps, which keeps the pane open.
  arguments.insert(arguments.end(), command.begin(), command.end());
  if (!session->tmux(arguments)) {
    return nullptr;
  }
  return session;
}

TmuxSession::~TmuxSession() {
  (void)tmux({"kill-server"});
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::optional<std::string> TmuxSession::tmux(std::vector<std::string> arguments) {
  // A private server: its own socket, no configuration file, UTF-8 output.
  arguments.insert(arguments.begin(), {"tmux", "-u", "-f", "/dev/null", "-S", directory_ + "/socket"});
  // The socket sits inside directory_, so removing the directory also removes the socket.
  return runCaptured(arguments);
}

bool TmuxSession::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", SessionName};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  return tmux(arguments).has_value();
}

bool TmuxSession::sendText(const std::string& text) {
  // -l types the text literally, so "Enter" arrives as five letters, not as the key.
  return tmux({"send-keys", "-t", SessionName, "-l", text}).has_value();
}

// A failed capture gives "", which waitFor treats as the text not being shown.
std::string TmuxSession::capture() { return tmux({"capture-pane", "-p", "-t", SessionName}).value_or(""); }

bool TmuxSession::waitFor(std::string_view text, std::chrono::milliseconds timeout, bool isAbsent) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // With a zero timeout the loop never runs and the result is false without a capture.
  while (std::chrono::steady_clock::now() < deadline) {
    bool isShown = capture().find(text) != std::string::npos;
    // Example: with isAbsent false, success needs the text shown; with isAbsent true, it needs the
    // text gone.
    if (isShown != isAbsent) {
      return true;
    }
    std::this_thread::sleep_for(PollInterval);
  }
  return false;
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::string text = capture();
    std::size_t at = text.find(ExitNote);
    if (at != std::string::npos) {
      // atoi reads the digits after the marker and stops at "]". For instance, "[program exited
      // with status 3]" gives 3. Only the first marker on the screen counts.
      return std::atoi(text.c_str() + at + std::string_view(ExitNote).size());
    }
    std::this_thread::sleep_for(PollInterval);
  }
  return std::nullopt;
}

}  // namespace ui
