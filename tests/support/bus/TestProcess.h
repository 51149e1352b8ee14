#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// A program a test runs: its standard output is read line by line with a time limit, and the
// process is killed and reaped when this object is destroyed (also when the test fails), or
// when the test process dies.
class TestProcess {
 public:
  // Starts the program (a path) with the arguments; extra environment entries are "NAME=value".
  TestProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {});
  ~TestProcess();
  TestProcess(const TestProcess&) = delete;
  TestProcess& operator=(const TestProcess&) = delete;

  bool isStarted() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The next line of output without its newline; none at end of output or after the time limit.
  std::optional<std::string> readLine(double timeoutSeconds);
  // Whether a line is ready to be read within the given time.
  bool hasOutput(double timeoutSeconds);
  bool sendSignal(int signalNumber);
  // The exit status as waitpid gives it (kept once known); none when the process did not end
  // within the time limit.
  std::optional<int> waitForExit(double timeoutSeconds);

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffered_;
  std::optional<int> exitStatus_;
};

}  // namespace platform
