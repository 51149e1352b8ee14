/*
 * Walks the text one encoded character at a time, decoding each and rejecting malformed forms.
 */
#include "platform/Utf8.h"

namespace platform {

bool isValidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length: 0xE2 >> 4 is 0xE, so three bytes; a continuation byte or
    // 0xF8 and above gives zero.
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // Leads 0xC0 and 0xC1 can only encode values under 0x80, which one byte holds.
    if (length == 0 || at + length > text.size() || (length == 2 && lead < 0xC2)) {
      return false;
    }
    // Keeps the lead's payload bits: for three bytes the mask is 0x7F >> 3, which is 0x0F.
    unsigned codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t next = 1; next < length; ++next) {
      auto byte = static_cast<unsigned char>(text[at + next]);
      if ((byte >> 6) != 0x2) {
        return false;
      }
      // Each continuation adds six bits: E2 82 AC gives 0x2 then 0x82, then 0x20AC.
      codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    at += length;
  }
  return true;
}

}  // namespace platform
