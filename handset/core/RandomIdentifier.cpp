/*
 * Makes random identifiers from a per-thread 64-bit generator, spending each draw on sixteen
 * hexadecimal digits.
 */
#include "handset/core/RandomIdentifier.h"

#include <cstdint>
#include <random>

namespace handset {
namespace {

// Seeded once from the system's entropy; identifiers need to be unlikely to repeat, not secret.
std::mt19937_64& generator() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

std::string hexDigits(std::size_t count, const char* digits) {
  std::string text;
  text.reserve(count);
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Every 16 digits take a fresh 64-bit draw, four bits per digit from the low end, so 32 digits
    // use two draws.
    if (i % 16 == 0) {
      bits = generator()();
    }
    text.push_back(digits[bits & 0xf]);
    bits >>= 4;
  }
  return text;
}

}  // namespace

std::string randomUuid() {
  std::string hex = hexDigits(32, "0123456789ABCDEF");
  hex[12] = '4';
  // The variant digit indexes with the drawn digit's character code, which keeps it random: 'C' is
  // 67, and 67 % 4 is 3, which gives 'B'.
  hex[16] = "89AB"[hex[16] % 4];
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

std::string randomHexDigits(std::size_t count) { return hexDigits(count, "0123456789abcdef"); }

}  // namespace handset
