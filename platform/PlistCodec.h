#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/PlistValue.h"

namespace platform {

// The deepest node a read tree may hold: the top node is at depth 0, its children at 1. Deeper
// trees are not configuration files; refusing them keeps every walk over a read tree short.
inline constexpr int PlistMaxDepth = 256;

// Parses a property list in the XML or the binary format. Gives none for empty, truncated or
// foreign input, and for trees deeper than PlistMaxDepth. A UTF-8 byte-order mark before XML is
// accepted.
std::optional<PlistValue> parsePlist(std::string_view bytes);

// The XML form of a value tree.
std::string serializePlistXml(const PlistValue& value);

// The binary form, for peers and fixtures that want it; the programs themselves write XML.
std::string serializePlistBinary(const PlistValue& value);

}  // namespace platform
