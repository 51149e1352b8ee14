/*
 * Keeps, for each level, the lines logged since its last rotation and rewrites the whole list as a
 * plist array at every new line. A line goes to each level whose bit is set both in the level
 * argument and in the mask, so one call may reach several files. When a list reaches its limit it
 * is cleared, and later lines go to the next rotated file, so rotated files are reused in a cycle.
 */
#include "daemon/runtime/logger.h"

#include <cstdio>

#include "platform/Clock.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "shared/Paths.h"

namespace {

struct LevelFiles {
  int bit;
  const char* firstFormat;
  const char* rotatedFormat;
  std::size_t limit;
  std::vector<std::string> lines;
  std::string path;
  int counter = 0;
};

struct LoggerState {
  std::string name = "D";
  int mask = logger::LogLevel;
  // The Info files hold five times as many lines as the Warning and Error files before rotating.
  LevelFiles levels[3] = {
      {logger::Info, InfoLogFileFormat, InfoLogRotatedFileFormat, 5 * logger::MaxItemCountInLoggingFile, {}, {}},
      {logger::Warning, WarningLogFileFormat, WarningLogRotatedFileFormat, logger::MaxItemCountInLoggingFile, {}, {}},
      {logger::Error, ErrorLogFileFormat, ErrorLogRotatedFileFormat, logger::MaxItemCountInLoggingFile, {}, {}},
  };
};

std::string format(const char* pattern, const std::string& letter, int number = 0) {
  char path[512];
  // The first-file formats take no number; snprintf ignores the extra argument.
  std::snprintf(path, sizeof path, pattern, letter.c_str(), number);
  return path;
}

void resetFiles(LoggerState& state) {
  for (LevelFiles& level : state.levels) {
    level.lines.clear();
    level.counter = 0;
    level.path = format(level.firstFormat, state.name);
  }
}

LoggerState& state() {
  // Never destroyed: lines may be logged until the process ends.
  static LoggerState* instance = [] {
    auto* fresh = new LoggerState;
    resetFiles(*fresh);
    return fresh;
  }();
  return *instance;
}

}  // namespace

void logger::initLogger(const std::string& processLetter) {
  LoggerState& current = state();
  current.name = processLetter;
  resetFiles(current);
}

void logger::Log(const std::string& message) { Log(message, Info); }

void logger::Log(const std::string& message, int level) {
  LoggerState& current = state();
  for (LevelFiles& files : current.levels) {
    if ((level & files.bit) == 0 || (current.mask & files.bit) == 0) {
      continue;
    }
    LogMessage(files.lines, files.path, message);
    // The line that reaches the limit is still written to the current file. The first rotation
    // makes counter 1, so rotated file 1 is used first, and file 0 only once counter reaches
    // RotatedFileCount.
    if (files.lines.size() >= files.limit) {
      files.lines.clear();
      files.counter += 1;
      files.path = format(files.rotatedFormat, current.name, files.counter % logger::RotatedFileCount);
    }
  }
}

void logger::LogMessage(std::vector<std::string>& lines, const std::string& path, const std::string& message) {
  // The timestamp follows the message directly, with no separator.
  lines.push_back(message + platform::formatLocalTime(platform::now()));
  platform::PlistValue array = platform::PlistValue::array();
  for (const std::string& line : lines) {
    array.append(line);
  }
  // A failed write is ignored: the line stays in the list and goes out with the next one.
  (void)platform::writePlistAtomically(platform::handsetPath(path), array);
}

void logger::setLevelMask(int mask) { state().mask = mask; }

void Log(const std::string& message) { (void)message; }
