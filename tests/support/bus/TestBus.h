#pragma once

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

class TestProcess;

struct TestBusOptions {
  // Where the bus listens; by default a socket in the bus's own temporary directory.
  std::string socketPath;
  // Whether DBUS_SYSTEM_BUS_ADDRESS points at the bus while it runs (restored afterwards).
  bool exportsAddress = true;
};

// A private bus daemon for a test: its configuration and socket live in a fresh temporary
// directory, any process of the test's user may own names and send anything on it. Processes
// the test starts inherit the exported address. Destroying it stops the daemon, waits for it and
// removes the directory; the daemon also ends when the test process dies.
class TestBus {
 public:
  TestBus();
  explicit TestBus(TestBusOptions options);
  ~TestBus();
  TestBus(const TestBus&) = delete;
  TestBus& operator=(const TestBus&) = delete;

  // Whether the daemon started and printed its address (within ten seconds).
  bool isRunning() const { return !address_.empty(); }
  // The address clients connect to, with the bus's guid.
  const std::string& address() const { return address_; }
  const std::string& directory() const { return directory_; }
  const std::string& socketPath() const { return socketPath_; }
  pid_t pid() const;

 private:
  TestBusOptions options_;
  std::string directory_;
  std::string socketPath_;
  std::string address_;
  std::unique_ptr<TestProcess> daemon_;
  std::optional<std::string> previousAddress_;
};

}  // namespace platform
