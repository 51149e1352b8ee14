// The specifier texts of repeating calendar events ("D=0MO,+2WE", "M=15") on any text: the
// readers must fill only the seven weekday entries and the range count must stay within a week.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "daemon/calendar/daySpecifier.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<std::string> specifier(std::string(reinterpret_cast<const char*>(data), size));
  ResetWeekDaysArray();
  ConvertStringWeekArrayToInt(specifier);
  (void)ConvertMonthSpecifierToInt(specifier);
  for (int from = 0; from <= 8; ++from) {
    (void)IsSilentDay(weekDaysArray, from);
    for (int to = 0; to <= 8; ++to) {
      if (GetNumberOfItemsBetweenRange(weekDaysArray, from, to) > 7) {
        std::abort();
      }
    }
  }
  return 0;
}
