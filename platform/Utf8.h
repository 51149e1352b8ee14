#pragma once

#include <string_view>

namespace platform {

// Whether the text is well-formed UTF-8: no cut-short or overlong forms, no surrogates, nothing
// past the last code point. What the bus carries and what is sent as text must be.
bool isValidUtf8(std::string_view text);

}  // namespace platform
