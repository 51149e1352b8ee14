/*
 * Joins file access with the codec. Reads load the whole file through readFile and hand the bytes
 * to parsePlist, so a missing file and a malformed one both give none. Writes serialize first and
 * then hand the text to the file layer's atomic or in-place writer.
 */
#include "platform/PlistFile.h"

#include "platform/PlistCodec.h"

namespace platform {

std::optional<PlistValue> readPlist(const std::string& path, LinkPolicy links) {
  auto content = readFile(path, links);
  if (!content) {
    return std::nullopt;
  }
  return parsePlist(*content);
}

// A readable file whose root is an array or a scalar is treated as unreadable here.
std::optional<PlistValue> readPlistDictionary(const std::string& path, LinkPolicy links) {
  auto value = readPlist(path, links);
  if (!value || !value->isDictionary()) {
    return std::nullopt;
  }
  return value;
}

std::optional<PlistFormat> plistFormatOf(const std::string& path, LinkPolicy links) {
  auto content = readFile(path, links);
  if (!content) {
    return std::nullopt;
  }
  // This is a prefix test on the content. Anything not starting with "bplist", including an empty
  // file, reports Xml.
  return content->rfind("bplist", 0) == 0 ? PlistFormat::Binary : PlistFormat::Xml;
}

bool writePlistAtomically(const std::string& path, const PlistValue& value, std::optional<FileOwner> owner,
                          PlistFormat format) {
  std::string content = format == PlistFormat::Binary ? serializePlistBinary(value) : serializePlistXml(value);
  return writeFileAtomically(path, content, owner);
}

// This path always writes XML, whatever the file held before.
bool writePlistInPlace(const std::string& path, const PlistValue& value) {
  return writeFileInPlace(path, serializePlistXml(value));
}

}  // namespace platform
