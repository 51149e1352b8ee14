#include "handset/run/HandsetLog.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"

namespace handset {

int openHandsetLogFile(std::string_view handsetLogPath) {
  std::string path = platform::handsetPath(handsetLogPath);
  (void)platform::makeDirectories(platform::parentDirectory(path));
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

void appendLogLine(std::string_view handsetLogPath, const std::string& text) {
  int fd = openHandsetLogFile(handsetLogPath);
  if (fd < 0) {
    return;
  }
  // One write per line, so lines of concurrent writers never interleave; control characters
  // from outside (a new line in a key sent on the bus) cannot forge a line of their own.
  std::string line = platform::formatLocalTime(platform::now()) + " " + text;
  for (char& character : line) {
    if (static_cast<unsigned char>(character) < 0x20 || character == 0x7f) {
      character = '?';
    }
  }
  line += "\n";
  (void)!::write(fd, line.data(), line.size());
  ::close(fd);
}

std::vector<std::string> lastLines(const std::string& path, std::size_t count) {
  auto text = platform::readFile(path, platform::LinkPolicy::Refuse);
  std::vector<std::string> lines;
  if (!text) {
    return lines;
  }
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) {
      end = text->size();
    }
    lines.push_back(text->substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() > count) {
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
  }
  return lines;
}

}  // namespace handset
