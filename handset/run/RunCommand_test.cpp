/*
 * Tests the run command's argument parsing, the reading of local date-times and the environment
 * that shifts the clock for a re-exec. The date-time test fixes the time zone, and the environment
 * test sets and then removes the variables it reads, so the expectations do not depend on the
 * machine.
 */
#include "handset/run/RunCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "handset/run/ClockShift.h"
#include "platform/Clock.h"

namespace {

using handset::parseLocalDateTime;
using handset::parseRunArguments;

TEST(RunArguments, AcceptsTheDirectoryAndTheOptionsInAnyOrder) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> directory;
    std::optional<std::string> at;
    double sleepTimeout;
  };
  // Each case gives the expected directory list, --at text and timeout. A timeout left out stays
  // 30, and an empty argument list is accepted with no directory.
  const Case cases[] = {
      {{}, {}, std::nullopt, 30},
      {{"/tmp/phone"}, {"/tmp/phone"}, std::nullopt, 30},
      {{"--at", "2025-01-06 21:59:58", "/tmp/phone"}, {"/tmp/phone"}, "2025-01-06 21:59:58", 30},
      {{"/tmp/phone", "--sleep-timeout", "2.5"}, {"/tmp/phone"}, std::nullopt, 2.5},
      {{"--sleep-timeout", "30", "--at", "2031-12-31 23:59:59"}, {}, "2031-12-31 23:59:59", 30},
  };
  for (const Case& test : cases) {
    std::string failure;
    auto parsed = parseRunArguments(test.arguments, failure);
    ASSERT_TRUE(parsed.has_value()) << failure;
    EXPECT_EQ(parsed->directory, test.directory);
    EXPECT_EQ(parsed->at, test.at);
    EXPECT_EQ(parsed->sleepTimeout, test.sleepTimeout);
  }
}

TEST(RunArguments, RefusesWhatItCannotUse) {
  // Each case is refused with a non-empty failure: a missing value, a date not in the exact form,
  // a timeout below zero, above 30, NaN or with a unit, an unknown option, and a second directory.
  const std::vector<std::string> cases[] = {
      {"--at"},
      {"--at", "2025-1-6 21:59:58"},
      {"--at", "2025-01-06T21:59:58"},
      {"--sleep-timeout", "-1"},
      {"--sleep-timeout", "30.5"},
      {"--sleep-timeout", "nan"},
      {"--sleep-timeout", "2s"},
      {"--verbose"},
      {"/tmp/one", "/tmp/two"},
  };
  for (const auto& arguments : cases) {
    std::string failure;
    EXPECT_FALSE(parseRunArguments(arguments, failure).has_value()) << arguments.back();
    EXPECT_FALSE(failure.empty());
  }
}

TEST(LocalDateTime, ReadsOnlyExistingLocalTimesOfTheExactForm) {
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  // With the zone fixed, parseLocalDateTime must agree with makeLocalTime for the same fields,
  // leap day included.
  EXPECT_EQ(parseLocalDateTime("2025-01-06 21:59:58"), platform::makeLocalTime(2025, 1, 6, 21, 59, 58));
  EXPECT_EQ(parseLocalDateTime("2024-02-29 00:00:00"), platform::makeLocalTime(2024, 2, 29, 0, 0, 0));
  // Refused are days that do not exist, months, hours or minutes out of range, missing seconds, a
  // leading space, a trailing zone letter, a time before the epoch, and the empty string.
  for (const char* text : {"2025-02-29 00:00:00", "2025-04-31 12:00:00", "2025-13-01 12:00:00", "2025-01-06 24:00:00",
                           "2025-01-06 21:60:00", "2025-01-06 21:59", " 2025-01-06 21:59:58", "2025-01-06 21:59:58Z",
                           "1969-12-31 23:59:59", ""}) {
    EXPECT_FALSE(parseLocalDateTime(text).has_value()) << text;
  }
}

TEST(ClockShift, EnvironmentPreloadsTheTimersAheadOfLibfaketimeAndKeepsOtherOptions) {
  ::setenv("LD_PRELOAD", "/opt/other.so", 1);
  ::setenv("ASAN_OPTIONS", "detect_leaks=1", 1);
  ::unsetenv("HUSHWELL_LIBFAKETIME");
  // LD_PRELOAD is set beforehand and the libfaketime override variable is unset. So the expected
  // list has the timers first, then libfaketime at its default path, then the old value; $LIB
  // stays literal for the dynamic loader to expand.
  auto environment = handset::shiftedClockEnvironment(-3600, "/build/clock-shift-timers.so");
  auto value = [&](const std::string& name) {
    for (const std::string& entry : environment) {
      if (entry.starts_with(name + "=")) {
        return entry.substr(name.size() + 1);
      }
    }
    return std::string("(absent)");
  };
  EXPECT_EQ(value("LD_PRELOAD"), "/build/clock-shift-timers.so:/usr/$LIB/faketime/libfaketime.so.1:/opt/other.so");
  // The shift is written with its sign and the unit s, and the monotonic clock stays unshifted.
  // The ASan option is appended to the existing options instead of replacing them.
  EXPECT_EQ(value("FAKETIME"), "-3600s");
  EXPECT_EQ(value("FAKETIME_DONT_FAKE_MONOTONIC"), "1");
  EXPECT_EQ(value("ASAN_OPTIONS"), "detect_leaks=1:verify_asan_link_order=0");
  EXPECT_EQ(value(handset::ClockShiftVariable), "-3600");
  // Entry 1 is FAKETIME, and a positive shift gets an explicit plus sign.
  EXPECT_EQ(handset::shiftedClockEnvironment(90, "/t.so")[1], "FAKETIME=+90s");
  ::unsetenv("LD_PRELOAD");
  ::unsetenv("ASAN_OPTIONS");
}

}  // namespace
