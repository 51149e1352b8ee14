#pragma once

#include <string_view>

namespace handset {

// Whether the text can name a system-wide notification: 1 to 255 bytes of UTF-8 without
// control characters.
bool isNotificationName(std::string_view text);

}  // namespace handset
