#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    if (old != nullptr) {
      saved_ = old;
    }
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (saved_.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", saved_.c_str(), 1);
    }
    ::tzset();
  }

 private:
  std::string saved_;
};

TEST(Clock, MakesLocalTimesAcrossDaylightSavingChanges) {
  TimeZone zone("Europe/Berlin");
  struct Case {
    const char* name;
    int month, day, hour, minute;
    const char* expected;
  } cases[] = {
      {"ordinary", 1, 15, 7, 30, "2026-01-15 07:30:00 +0100"},
      {"summer", 7, 15, 7, 30, "2026-07-15 07:30:00 +0200"},
      {"after spring change", 3, 29, 7, 30, "2026-03-29 07:30:00 +0200"},
      {"skipped by spring change", 3, 29, 2, 30, "2026-03-29 03:00:00 +0200"},
      {"repeated by autumn change", 10, 25, 2, 30, "2026-10-25 02:30:00 +0200"},
      {"after autumn change", 10, 25, 7, 30, "2026-10-25 07:30:00 +0100"},
      {"day past month end", 2, 29, 12, 0, "2026-03-01 12:00:00 +0100"},
  };
  for (const auto& c : cases) {
    double instant = makeLocalTime(2026, c.month, c.day, c.hour, c.minute, 0);
    EXPECT_EQ(formatLocalTime(instant), c.expected) << c.name;
  }
}

TEST(Clock, StartOfLocalDayIsTheDaysFirstMoment) {
  struct Case {
    const char* zone;
    const char* name;
    double instant;
    const char* expected;
  } cases[] = {
      // 2026-03-29 12:00 in Berlin, after the spring change at 02:00.
      {"Europe/Berlin", "spring day", 1774778400, "2026-03-29 00:00:00 +0100"},
      // 2026-10-25 23:30 in Berlin, after the autumn change.
      {"Europe/Berlin", "autumn day", 1792967400, "2026-10-25 00:00:00 +0200"},
      // 2026-09-06 10:00 in Santiago: the change at midnight skips it; the day begins at 01:00.
      {"America/Santiago", "midnight skipped", 1788699600, "2026-09-06 01:00:00 -0300"},
      // 2026-04-04 23:30 in Santiago, the second time (the hour before midnight is repeated).
      {"America/Santiago", "hour repeated", 1775359800, "2026-04-04 00:00:00 -0300"},
      {"Asia/Tokyo", "no changes", 1781319600, "2026-06-13 00:00:00 +0900"},
  };
  for (const auto& c : cases) {
    TimeZone zone(c.zone);
    EXPECT_EQ(formatLocalTime(startOfLocalDay(c.instant)), c.expected) << c.name;
    // Asked again the same day, the kept answer is the same.
    EXPECT_EQ(formatLocalTime(startOfLocalDay(c.instant - 60)), c.expected) << c.name << ", asked again";
  }
}

TEST(Clock, StartOfLocalDayFollowsAChangeOfZone) {
  // 2026-12-16 23:30 UTC is already the 17th in Tokyo; the kept answer of one zone must not
  // be given for the other.
  double instant = 1797463800;
  {
    TimeZone zone("UTC");
    EXPECT_EQ(formatLocalTime(startOfLocalDay(instant)), "2026-12-16 00:00:00 +0000");
  }
  {
    TimeZone zone("Asia/Tokyo");
    EXPECT_EQ(formatLocalTime(startOfLocalDay(instant)), "2026-12-17 00:00:00 +0900");
  }
}

TEST(Clock, BreaksDownWeekdaysFromSunday) {
  TimeZone zone("UTC");
  LocalTime sunday = localTime(makeLocalTime(2026, 12, 13, 0, 0, 0));
  EXPECT_EQ(sunday.weekday, 1);
  EXPECT_EQ(localTime(makeLocalTime(2026, 12, 19, 23, 59, 59)).weekday, 7);
}

TEST(Clock, FakeNowIsPinnedUntilCleared) {
  setFakeNow(1000.5);
  EXPECT_EQ(now(), 1000.5);
  advanceFakeNow(10);
  EXPECT_EQ(now(), 1010.5);
  setFakeNow(std::nullopt);
  EXPECT_GT(now(), 1.7e9);
}

}  // namespace
}  // namespace platform
