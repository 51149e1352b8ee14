#include "platform/Clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

std::optional<double> fakeNow;

std::tm brokenDown(std::time_t seconds) {
  std::tm parts{};
  tzset();
  localtime_r(&seconds, &parts);
  return parts;
}

}  // namespace

double now() {
  if (fakeNow) {
    return *fakeNow;
  }
  timespec reading{};
  clock_gettime(CLOCK_REALTIME, &reading);
  return static_cast<double>(reading.tv_sec) + static_cast<double>(reading.tv_nsec) / 1e9;
}

void setFakeNow(std::optional<double> unixSeconds) { fakeNow = unixSeconds; }

void advanceFakeNow(double seconds) {
  if (fakeNow) {
    *fakeNow += seconds;
  }
}

LocalTime localTime(double unixSeconds) {
  std::tm parts = brokenDown(static_cast<std::time_t>(std::floor(unixSeconds)));
  LocalTime local;
  local.year = parts.tm_year + 1900;
  local.month = parts.tm_mon + 1;
  local.day = parts.tm_mday;
  local.hour = parts.tm_hour;
  local.minute = parts.tm_min;
  local.second = parts.tm_sec;
  local.weekday = parts.tm_wday + 1;
  local.utcOffsetSeconds = parts.tm_gmtoff;
  return local;
}

double makeLocalTime(int year, int month, int day, int hour, int minute, int second) {
  tzset();
  std::tm wanted{};
  wanted.tm_year = year - 1900;
  wanted.tm_mon = month - 1;
  wanted.tm_mday = day;
  wanted.tm_hour = hour;
  wanted.tm_min = minute;
  wanted.tm_sec = second;
  // Try both offsets in force around that day; the earliest instant whose wall clock shows the
  // wanted time is the answer. When neither shows it, the time fell into a gap.
  std::time_t candidates[2];
  for (int dst = 0; dst < 2; ++dst) {
    std::tm attempt = wanted;
    attempt.tm_isdst = dst;
    candidates[dst] = std::mktime(&attempt);
  }
  // Normalise the fields (day 32 and the like) on a calendar without gaps to learn which
  // wall-clock time to look for.
  std::tm target = wanted;
  (void)timegm(&target);
  std::tm fallbackParts = wanted;
  fallbackParts.tm_isdst = -1;
  std::time_t fallback = std::mktime(&fallbackParts);
  std::optional<std::time_t> best;
  for (std::time_t candidate : candidates) {
    if (candidate == static_cast<std::time_t>(-1)) {
      continue;
    }
    std::tm shown = brokenDown(candidate);
    bool matches = shown.tm_year == target.tm_year && shown.tm_mon == target.tm_mon &&
                   shown.tm_mday == target.tm_mday && shown.tm_hour == target.tm_hour &&
                   shown.tm_min == target.tm_min && shown.tm_sec == target.tm_sec;
    if (matches && (!best || candidate < *best)) {
      best = candidate;
    }
  }
  if (best) {
    return static_cast<double>(*best);
  }
  // In a gap: the first moment after it is the instant where the later offset begins. Both
  // candidates straddle the gap; the change happens at the smaller of them read with the later
  // offset, which is the larger wall-clock reading. Search the transition second by bisection.
  std::time_t low = std::min(candidates[0], candidates[1]);
  std::time_t high = std::max(candidates[0], candidates[1]);
  if (low == static_cast<std::time_t>(-1) || low == high) {
    return static_cast<double>(fallback);
  }
  long lowOffset = brokenDown(low).tm_gmtoff;
  while (high - low > 1) {
    std::time_t middle = low + (high - low) / 2;
    if (brokenDown(middle).tm_gmtoff == lowOffset) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return static_cast<double>(high);
}

double startOfLocalDay(double unixSeconds) {
  // Finding a midnight by makeLocalTime asks the zone rules several times, and with TZ unset each
  // asking looks at /etc/localtime again. One breakdown of the instant tells whether the day
  // already found still applies: same zone setting, same date, same offset.
  struct Found {
    std::string zone;
    int year = 0;
    int month = 0;
    int day = 0;
    long utcOffsetSeconds = 0;
    double start = 0;
    bool isSet = false;
  };
  static thread_local Found last;
  LocalTime local = localTime(unixSeconds);
  const char* zoneSetting = std::getenv("TZ");
  std::string zone = zoneSetting != nullptr ? std::string("=") + zoneSetting : std::string();
  if (last.isSet && last.zone == zone && last.year == local.year && last.month == local.month &&
      last.day == local.day && last.utcOffsetSeconds == local.utcOffsetSeconds) {
    return last.start;
  }
  double start = makeLocalTime(local.year, local.month, local.day, 0, 0, 0);
  last = Found{zone, local.year, local.month, local.day, local.utcOffsetSeconds, start, true};
  return start;
}

std::string formatLocalTime(double unixSeconds) {
  LocalTime local = localTime(unixSeconds);
  long offset = local.utcOffsetSeconds;
  char sign = offset < 0 ? '-' : '+';
  offset = offset < 0 ? -offset : offset;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %c%02ld%02ld", local.year, local.month, local.day,
                local.hour, local.minute, local.second, sign, offset / 3600, (offset % 3600) / 60);
  return text;
}

}  // namespace platform
