// One row of the calendar query, as the database could hold it, evaluated at some moment of some
// day in one of a few time zones (with daylight-saving changes, and one that skipped a whole day).
// The evaluation may add at most the two occurrences that touch today, and nothing may crash.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "daemon/calendar/recurrence.h"
#include "daemon/events/scheduleInfo.h"
#include "platform/Clock.h"
#include "platform/PlistValue.h"

namespace {

constexpr const char* Zones[] = {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Pacific/Apia"};
constexpr std::int64_t Year = 365LL * 86400;

void useZone(const char* zone) {
  static const char* current = nullptr;
  if (current != zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    current = zone;
  }
}

// Mostly a date within some years of `near`, so that the rules are reached; now and then any value.
std::int64_t dateNear(FuzzedDataProvider& input, std::int64_t near) {
  if (input.ConsumeIntegralInRange(0, 7) == 0) {
    return input.ConsumeIntegral<std::int64_t>();
  }
  return near + input.ConsumeIntegralInRange<std::int64_t>(-12 * Year, Year);
}

// Small counts and intervals, mostly; now and then any value.
std::int64_t smallNumber(FuzzedDataProvider& input) {
  if (input.ConsumeIntegralInRange(0, 7) == 0) {
    return input.ConsumeIntegral<std::int64_t>();
  }
  return input.ConsumeIntegralInRange<std::int64_t>(-2, 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  useZone(Zones[input.ConsumeIntegralInRange<std::size_t>(0, std::size(Zones) - 1)]);
  std::int64_t nowFrom2001 = input.ConsumeIntegralInRange<std::int64_t>(0, 40 * Year);
  CalendarRow row;
  row.rowid = input.ConsumeIntegral<std::int64_t>();
  row.start = dateNear(input, nowFrom2001);
  // Wrapping, as any 64-bit value may stand in the database.
  row.end = static_cast<std::int64_t>(
      static_cast<std::uint64_t>(row.start) +
      static_cast<std::uint64_t>(input.ConsumeIntegralInRange<std::int64_t>(-86400, 3 * 86400)));
  row.frequency = input.ConsumeIntegralInRange<std::int64_t>(-1, 5);
  row.interval = smallNumber(input);
  row.count = smallNumber(input);
  row.recEnd = input.ConsumeBool() ? 0 : dateNear(input, nowFrom2001 + Year);
  if (input.ConsumeBool()) {
    row.summary = input.ConsumeRandomLengthString(64);
  }
  if (input.ConsumeBool()) {
    row.specifier = input.ConsumeRemainingBytesAsString();
  }
  double now = static_cast<double>(nowFrom2001) + platform::SecondsFrom1970To2001 +
               static_cast<double>(nowFrom2001 % 1000) / 1000.0;
  platform::LocalTime today = platform::localTime(now);
  double endOfToday = platform::makeLocalTime(today.year, today.month, today.day, 23, 59, 59);

  scheduleInfo& list = scheduleInfo::CalendarInstance();
  list.Clear();
  (void)ProcessRow(row, now, now - platform::SecondsFrom1970To2001, endOfToday);
  if (list.Events().size() > 2) {
    std::abort();
  }
  list.Clear();
  return 0;
}
