// The property-list reader on any bytes: XML, binary or neither. Whatever it reads it must be able
// to write again in both forms, and an XML tree read must never hold more containers inside one
// another than the reader's pre-scan counted, for the pre-scan is what keeps the library's
// recursion short.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PlistCodec.h"
#include "platform/PlistXmlNesting.h"

namespace {

using platform::PlistValue;

// The most containers on one path of a tree, walked without recursion.
int containerNesting(const PlistValue& root) {
  int deepest = 0;
  std::vector<std::pair<const PlistValue*, int>> pending{{&root, 1}};
  while (!pending.empty()) {
    auto [value, nesting] = pending.back();
    pending.pop_back();
    if (value->isArray()) {
      for (const PlistValue& item : value->items()) {
        pending.emplace_back(&item, nesting + 1);
      }
    } else if (value->isDictionary()) {
      for (const auto& [key, item] : value->entries()) {
        pending.emplace_back(&item, nesting + 1);
      }
    } else {
      continue;
    }
    deepest = nesting > deepest ? nesting : deepest;
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto read = platform::parsePlist(bytes);
  if (!read) {
    return 0;
  }
  // The reader takes a byte-order mark before either form.
  std::string_view text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
  if (!text.starts_with("bplist00")) {
    auto counted = platform::deepestXmlNesting(text, platform::PlistMaxDepth + 1);
    if (!counted || containerNesting(*read) > *counted) {
      std::fprintf(stderr, "the XML tree read is deeper than the pre-scan counted\n");
      std::abort();
    }
  }
  (void)platform::parsePlist(platform::serializePlistXml(*read));
  (void)platform::parsePlist(platform::serializePlistBinary(*read));
  return 0;
}
