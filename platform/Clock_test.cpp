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
