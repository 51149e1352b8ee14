/*
 * Accepts text only if it is 1 to 255 bytes of valid UTF-8 with no byte below 0x20 and no 0x7f.
 */
#include "handset/run/TextChecks.h"

#include "platform/Utf8.h"

namespace handset {

bool isNotificationName(std::string_view text) {
  if (text.empty() || text.size() > 255 || !platform::isValidUtf8(text)) {
    return false;
  }
  for (char character : text) {
    if (static_cast<unsigned char>(character) < 0x20 || character == 0x7f) {
      return false;
    }
  }
  return true;
}

}  // namespace handset
