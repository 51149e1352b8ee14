#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The simulator's own logs under "/private/var/log/handset" (the command stand-ins write
// "commands.log" there too).
namespace handset {

// Each start and end of Hushwelld, with its exit status.
inline constexpr const char* LaunchLogFilePath = "/private/var/log/handset/launch.log";
// Every preference change notice seen on the bus.
inline constexpr const char* PreferencesLogFilePath = "/private/var/log/handset/preferences.log";
// What Hushwelld and the bus daemon write to their standard output and error.
inline constexpr const char* DaemonOutputFilePath = "/private/var/log/handset/Hushwelld.out";
inline constexpr const char* BusOutputFilePath = "/private/var/log/handset/bus.out";

// Appends "YYYY-MM-DD HH:MM:SS +HHMM text" (the handset's local time) to the log at the handset
// path. A log that cannot be written is skipped: logging never stops the handset.
void appendLogLine(std::string_view handsetLogPath, const std::string& text);

// Opens a handset file for appending (made when missing, never through a link); -1 on failure.
int openHandsetLogFile(std::string_view handsetLogPath);

// The last lines of a file (at most `count`); empty when it cannot be read.
std::vector<std::string> lastLines(const std::string& path, std::size_t count);

}  // namespace handset
