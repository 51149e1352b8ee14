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

enum class PlistFormat { Xml, Binary };

// The format of the property-list file at the path; none when it cannot be read. A rewrite of
// another program's file keeps its format: the binary form holds what XML cannot (fractions of
// a second in dates), so a binary file written back as XML would not come back unchanged.
std::optional<PlistFormat> plistFormatOf(const std::string& path, LinkPolicy links = LinkPolicy::Follow);

// Writes the value atomically (see writeFileAtomically), in XML unless asked otherwise.
bool writePlistAtomically(const std::string& path, const PlistValue& value,
                          std::optional<FileOwner> owner = std::nullopt, PlistFormat format = PlistFormat::Xml);
// Writes the XML form over the file where it stands.
bool writePlistInPlace(const std::string& path, const PlistValue& value);

}  // namespace platform
