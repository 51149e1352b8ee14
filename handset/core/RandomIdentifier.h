#pragma once

#include <cstddef>
#include <string>

namespace handset {

// "8-4-4-4-12" upper-case hexadecimal, random (version 4), as the handset's databases and
// account lists name things.
std::string randomUuid();

// A random string of this many lower-case hexadecimal digits.
std::string randomHexDigits(std::size_t count);

}  // namespace handset
