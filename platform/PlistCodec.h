#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/PlistValue.h"

namespace platform {

// Parses a property list in the XML or the binary format. Gives none for empty, truncated or
// foreign input. A UTF-8 byte-order mark before XML is accepted.
std::optional<PlistValue> parsePlist(std::string_view bytes);

// The XML form of a value tree.
std::string serializePlistXml(const PlistValue& value);

// The binary form, for peers and fixtures that want it; the programs themselves write XML.
std::string serializePlistBinary(const PlistValue& value);

}  // namespace platform
