/*
 * Supports running the handset under a shifted clock. It parses strict local date-times, reads the
 * real clock with a raw system call, measures how far the faked clock differs from it, finds the
 * timers library to preload, and builds the environment entries for libfaketime. The measured
 * shift comes from comparing platform::now() with machineNow(). shiftedClockEnvironment writes a
 * given shift into FAKETIME and ClockShiftVariable for a child process.
 */
#include "handset/run/ClockShift.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

#include "platform/Clock.h"

namespace handset {
namespace {

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The caller has already checked the text length, so every index read here is in range.
bool isDigits(const std::string& text, std::size_t from, std::size_t count) {
  for (std::size_t at = from; at < from + count; ++at) {
    if (text[at] < '0' || text[at] > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<double> parseLocalDateTime(const std::string& text) {
  // YYYY-MM-DD HH:MM:SS, nothing more and nothing less.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
      !isDigits(text, 0, 4) || !isDigits(text, 5, 2) || !isDigits(text, 8, 2) || !isDigits(text, 11, 2) ||
      !isDigits(text, 14, 2) || !isDigits(text, 17, 2)) {
    return std::nullopt;
  }
  int year = std::stoi(text.substr(0, 4));
  int month = std::stoi(text.substr(5, 2));
  int day = std::stoi(text.substr(8, 2));
  int hour = std::stoi(text.substr(11, 2));
  int minute = std::stoi(text.substr(14, 2));
  int second = std::stoi(text.substr(17, 2));
  // Only the lower bound of the day is checked here. The month-length check follows below.
  if (year < 1971 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  double instant = platform::makeLocalTime(year, month, day, hour, minute, second);
  // A day past the month's end rolls over; such a day does not exist.
  platform::LocalTime noon = platform::localTime(platform::makeLocalTime(year, month, day, 12, 0, 0));
  if (noon.year != year || noon.month != month || noon.day != day) {
    return std::nullopt;
  }
  return instant;
}

double machineNow() {
  // The system call itself, not the C library's wrapper that libfaketime replaces.
  timespec reading{};
  // If the raw call fails, the library clock is used instead. Under a shifted clock, the shift
  // then measures as zero.
  if (::syscall(SYS_clock_gettime, CLOCK_REALTIME, &reading) != 0) {
    return platform::now();
  }
  return static_cast<double>(reading.tv_sec) + static_cast<double>(reading.tv_nsec) / 1e9;
}

double observedClockShift() {
  // Positive when the faked clock runs ahead of the machine's. For example, a reading one hour
  // ahead gives about 3600.
  double shift = platform::now() - machineNow();
  // Below a second the two readings differ only by the time between them.
  return shift > -1 && shift < 1 ? 0 : shift;
}

// Candidates are tried in order: the environment override, the copy installed relative to the
// running executable, then the path fixed at build time. A non-empty override ends the search
// after itself, whether or not it is readable.
std::optional<std::string> findClockShiftTimers() {
  std::string override = environmentValue("HUSHWELL_CLOCK_SHIFT_TIMERS");
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // When /proc/self/exe cannot be read, the installed candidate is empty and is skipped.
  std::string installed =
      error ? ""
            : (self.parent_path() / ".." / "lib" / "hushwell" / "clock-shift-timers.so").lexically_normal().string();
  for (const std::string& candidate : {override, installed, std::string(HUSHWELL_BUILT_CLOCK_SHIFT_TIMERS)}) {
    if (!candidate.empty() && ::access(candidate.c_str(), R_OK) == 0) {
      return candidate;
    }
    if (!override.empty()) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::vector<std::string> shiftedClockEnvironment(long shiftSeconds, const std::string& timersLibrary) {
  std::string library = environmentValue("HUSHWELL_LIBFAKETIME");
  if (library.empty()) {
    // The dynamic loader puts the platform's library directory in place of $LIB.
    library = "/usr/$LIB/faketime/libfaketime.so.1";
  }
  std::string preload = environmentValue("LD_PRELOAD");
  std::string asanOptions = environmentValue("ASAN_OPTIONS");
  // ASan would otherwise refuse to start a sanitized child whose preloaded libraries come ahead of
  // its runtime. The option is added only if it is not already named.
  if (asanOptions.find("verify_asan_link_order") == std::string::npos) {
    asanOptions += std::string(asanOptions.empty() ? "" : ":") + "verify_asan_link_order=0";
  }
  char offset[32];
  // The shift is written with an explicit sign and an "s" suffix: 3600 becomes "+3600s" and -60
  // becomes "-60s".
  std::snprintf(offset, sizeof offset, "%+lds", shiftSeconds);
  // The timers library is preloaded first, then libfaketime, then any existing LD_PRELOAD. The
  // monotonic clock is left unshifted, and the plain number of seconds is also passed on under
  // ClockShiftVariable.
  return {
      "LD_PRELOAD=" + timersLibrary + ":" + library + (preload.empty() ? "" : ":" + preload),
      std::string("FAKETIME=") + offset,
      "FAKETIME_DONT_FAKE_MONOTONIC=1",
      "ASAN_OPTIONS=" + asanOptions,
      std::string(ClockShiftVariable) + "=" + std::to_string(shiftSeconds),
  };
}

}  // namespace handset
