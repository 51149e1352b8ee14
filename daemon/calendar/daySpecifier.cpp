/*
 * Parses the day rules of repeating calendar events into the process-wide weekDaysArray and
 * answers questions about such a table. The two parsers check a two-letter prefix without regard
 * to case using afterPrefix, then read numbers with leadingInteger, which clamps instead of
 * overflowing. IsSilentDay and GetNumberOfItemsBetweenRange take weekdays numbered 1 to 7 against
 * table indexes 0 to 6. They give false or 0 for a weekday outside that range.
 */
#include "daemon/calendar/daySpecifier.h"

#include <climits>
#include <string_view>

#include "daemon/runtime/logger.h"

WeekDayTable weekDaysArray = {-1, -1, -1, -1, -1, -1, -1};

namespace {

// Ordered like the table, index 0 Sunday, so the index of a matched code is the table index.
constexpr std::string_view DayCodes[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) {
      return false;
    }
  }
  return true;
}

// The rest of the specifier after its two-letter prefix, or none when it does not have that
// prefix or nothing follows it.
std::optional<std::string_view> afterPrefix(const std::optional<std::string>& specifier, std::string_view prefix) {
  // Using <= means at least one character must follow the prefix: "D=" alone gives none.
  if (!specifier || specifier->size() <= prefix.size() ||
      !equalIgnoringCase(std::string_view(*specifier).substr(0, prefix.size()), prefix)) {
    return std::nullopt;
  }
  return std::string_view(*specifier).substr(prefix.size());
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The leading decimal integer of a text: blanks first, then one optional sign, then digits up to
// the first non-digit. No digits gives 0; values beyond 32 bits stop at the nearest limit.
int leadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) {
    ++i;
  }
  bool isNegative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    isNegative = text[i] == '-';
    ++i;
  }
  // The negative limit is 2147483648, so negating it gives exactly INT_MIN; clamping at each digit
  // keeps value * 10 far from the range of long long.
  const long long limit = isNegative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) {
      value = limit;
    }
  }
  return static_cast<int>(isNegative ? -value : value);
}

bool isWeekday(int weekday) { return weekday >= 1 && weekday <= 7; }

}  // namespace

void ResetWeekDaysArray() { weekDaysArray.fill(-1); }

void ConvertStringWeekArrayToInt(const std::optional<std::string>& specifier) {
  auto rest = afterPrefix(specifier, "D=");
  if (!rest) {
    return;
  }
  std::string_view items = *rest;
  while (true) {
    std::size_t comma = items.find(',');
    std::string_view item = items.substr(0, comma);
    // The last two characters are the day code and the rest the ordinal, so "MO" alone is skipped
    // and "0MO " reads the code "O ", which matches no day.
    if (item.size() >= 3) {
      std::string_view code = item.substr(item.size() - 2);
      // An empty or non-numeric ordinal reads as 0, so "xSA" marks every Saturday.
      int ordinal = leadingInteger(item.substr(0, item.size() - 2));
      for (int day = 0; day < 7; ++day) {
        if (equalIgnoringCase(code, DayCodes[day])) {
          weekDaysArray[day] = ordinal;
        }
      }
    }
    if (comma == std::string_view::npos) {
      break;
    }
    // A trailing comma leaves an empty last item, which the size check skips.
    items.remove_prefix(comma + 1);
  }
  Log("week days from specifier " + *specifier);
}

int ConvertMonthSpecifierToInt(const std::optional<std::string>& specifier) {
  auto rest = afterPrefix(specifier, "M=");
  return rest ? leadingInteger(*rest) : 0;
}

bool IsSilentDay(const WeekDayTable& table, int weekday) { return isWeekday(weekday) && table[weekday - 1] == 0; }

int GetNumberOfItemsBetweenRange(const WeekDayTable& table, int from, int to) {
  if (!isWeekday(from) || !isWeekday(to)) {
    return 0;
  }
  int items = 0;
  for (int day = 1; day <= 7; ++day) {
    // For to below from the range wraps, for example Saturday (7) to Monday (2) takes the days >=
    // 7 or < 2, Saturday and Sunday; equal bounds take no day.
    bool isInRange = to > from ? (day >= from && day < to) : (to < from && (day >= from || day < to));
    if (isInRange && table[day - 1] == 0) {
      ++items;
    }
  }
  return items;
}
