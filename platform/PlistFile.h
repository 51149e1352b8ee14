#pragma once

#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/PlistValue.h"

// Property-list files. Paths are file system paths (already resolved with handsetPath()).
namespace platform {

// The file's value tree; none when the file is missing, empty, truncated or not a property list.
std::optional<PlistValue> readPlist(const std::string& path, LinkPolicy links = LinkPolicy::Follow);
// The file's root dictionary; none when the file does not read or its root is not a dictionary.
std::optional<PlistValue> readPlistDictionary(const std::string& path, LinkPolicy links = LinkPolicy::Follow);

// Writes the XML form atomically (see writeFileAtomically).
bool writePlistAtomically(const std::string& path, const PlistValue& value,
                          std::optional<FileOwner> owner = std::nullopt);
// Writes the XML form over the file where it stands.
bool writePlistInPlace(const std::string& path, const PlistValue& value);

}  // namespace platform
