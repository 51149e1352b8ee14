#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One argument of a bus message, of the basic types the handset's messages use. Each
// alternative is one D-Bus type: b, i, u, x, t, d, s (object paths and signatures read as s).
using BusValue = std::variant<bool, int32_t, uint32_t, int64_t, uint64_t, double, std::string>;

// The D-Bus signature of a list of values, for instance "ux".
std::string busSignature(const std::vector<BusValue>& values);

}  // namespace platform
