#pragma once

#include <string>
#include <sys/types.h>

#include "platform/FileSystem.h"

// Small checks the end-to-end tests share.
namespace e2e {

// Waits for a line of a test's helper process.
inline constexpr double LineTimeoutSeconds = 30;

// Whether the process is stopped (SIGSTOP), as /proc tells.
inline bool isStopped(pid_t pid) {
  std::string stat = platform::readFile("/proc/" + std::to_string(pid) + "/stat").value_or("");
  std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

inline int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace e2e
