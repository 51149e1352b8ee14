#include "platform/PlistFile.h"

#include "platform/PlistCodec.h"

namespace platform {

std::optional<PlistValue> readPlist(const std::string& path) {
  auto content = readFile(path);
  if (!content) {
    return std::nullopt;
  }
  return parsePlist(*content);
}

std::optional<PlistValue> readPlistDictionary(const std::string& path) {
  auto value = readPlist(path);
  if (!value || !value->isDictionary()) {
    return std::nullopt;
  }
  return value;
}

bool writePlistAtomically(const std::string& path, const PlistValue& value, std::optional<FileOwner> owner) {
  return writeFileAtomically(path, serializePlistXml(value), owner);
}

bool writePlistInPlace(const std::string& path, const PlistValue& value) {
  return writeFileInPlace(path, serializePlistXml(value));
}

}  // namespace platform
