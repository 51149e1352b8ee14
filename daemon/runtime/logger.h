#pragma once

#include <string>
#include <vector>

// The daemon's log: one property-list file per level (an array of lines) in its data directory,
// each level rotating over a ring of five numbered files. Only the levels in the mask are kept.
class logger {
 public:
  enum Level { Info = 1, Warning = 2, Error = 4 };

  // The mask of recorded levels: errors only.
  static constexpr int LogLevel = Error;
  // The daemon's process letter, which names its log files.
  static constexpr const char* ProcessLetter = "D";
  // Each level's files rotate over this many numbered files.
  static constexpr int RotatedFileCount = 5;
  // Lines per Warning or Error file; an Info file holds five times as many.
  static constexpr int MaxItemCountInLoggingFile = 50;

  // Stores the process letter that names the files and starts empty line lists.
  static void initLogger(const std::string& processLetter);
  // Logs at Info level.
  static void Log(const std::string& message);
  // Logs one line to every level whose bit is in both level and the mask.
  static void Log(const std::string& message, int level);
  // Appends message and the current time to lines and writes the whole list to the handset path.
  static void LogMessage(std::vector<std::string>& lines, const std::string& path, const std::string& message);

  // Changes the mask of recorded levels; the daemon keeps LogLevel, tests widen it.
  static void setLevelMask(int mask);
};

// The trace sink of the calendar code: it accepts a message and discards it.
void Log(const std::string& message);
