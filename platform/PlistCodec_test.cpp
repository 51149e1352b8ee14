/*
 * Checks parsePlist and both serializers against the depth limit and against XML built to be deep.
 * The first test builds chains of containers just at and just past PlistMaxDepth and sends each
 * through XML and binary, expecting the tree back only at the limit. The second test feeds nesting
 * far beyond the limit, which must be refused before the library's recursive XML reader sees it.
 * The third test shows that markup outside elements, such as comments, CDATA, processing
 * instructions and self-closing tags, adds no depth.
 */
#include "platform/PlistCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using namespace std::string_literals;

// A chain of `containers` nested arrays, or dictionaries under the key "k", whose innermost
// holds `leaf` when there is one.
PlistValue chain(int containers, PlistType kind, std::optional<PlistValue> leaf) {
  // The innermost container is built first and holds the leaf. Each later pass wraps the chain in
  // one more container, under the key "k" for dictionaries.
  PlistValue value = kind == PlistType::Array ? PlistValue::array() : PlistValue::dictionary();
  if (leaf) {
    kind == PlistType::Array ? value.append(*leaf) : value.set("k", *leaf);
  }
  // Starting at 1 counts the innermost container already built: for containers = 3, the loop adds
  // two outer ones.
  for (int i = 1; i < containers; ++i) {
    PlistValue outer = kind == PlistType::Array ? PlistValue::array() : PlistValue::dictionary();
    kind == PlistType::Array ? outer.append(std::move(value)) : outer.set("k", std::move(value));
    value = std::move(outer);
  }
  return value;
}

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// With the top at depth 0, a chain of 257 containers puts the innermost at depth 256, exactly
// PlistMaxDepth. A leaf inside 256 containers sits at that same depth.
constexpr int DeepestContainers = PlistMaxDepth + 1;

TEST(PlistCodec, ReadsTreesUpToTheDepthLimitInBothFormats) {
  struct Case {
    const char* name;
    int containers;
    PlistType kind;
    std::optional<PlistValue> leaf;
    // Whether the tree should read back. A leaf adds a level, so "string one deeper" needs only
    // DeepestContainers containers to reach depth 257.
    bool isReadable;
  } cases[] = {
      {"empty array at the deepest depth", DeepestContainers, PlistType::Array, std::nullopt, true},
      {"empty dictionary at the deepest depth", DeepestContainers, PlistType::Dictionary, std::nullopt, true},
      {"string at the deepest depth", DeepestContainers - 1, PlistType::Array, PlistValue("leaf"), true},
      {"date at the deepest depth", DeepestContainers - 1, PlistType::Dictionary, PlistValue(PlistDate{86400.0}), true},
      {"empty array one deeper", DeepestContainers + 1, PlistType::Array, std::nullopt, false},
      {"empty dictionary one deeper", DeepestContainers + 1, PlistType::Dictionary, std::nullopt, false},
      {"string one deeper", DeepestContainers, PlistType::Array, PlistValue("leaf"), false},
      {"integer one deeper", DeepestContainers, PlistType::Dictionary, PlistValue(7), false},
  };
  for (const auto& c : cases) {
    PlistValue tree = chain(c.containers, c.kind, c.leaf);
    // The date case needs the binary pass, where the exact date bytes are written and read back
    // rather than the library's split reading.
    for (const std::string& bytes : {serializePlistXml(tree), serializePlistBinary(tree)}) {
      // XML output starts with the XML declaration; binary output starts with the bplist magic
      // instead.
      bool isXml = bytes.starts_with("<?xml");
      auto read = parsePlist(bytes);
      ASSERT_EQ(read.has_value(), c.isReadable) << c.name << (isXml ? " (XML)" : " (binary)");
      if (read) {
        // A tree read at the limit copies, compares, writes and goes like any other.
        PlistValue copy = *read;
        EXPECT_EQ(copy, tree) << c.name;
        // A tree read at the limit must also write and read back at the limit in both formats, not
        // just the first time.
        EXPECT_EQ(parsePlist(serializePlistBinary(copy)), tree) << c.name;
        EXPECT_EQ(parsePlist(serializePlistXml(copy)), tree) << c.name;
      }
    }
  }
}

TEST(PlistCodec, HostileDeepXmlReadsAsUnreadable) {
  const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
  struct Case {
    const char* name;
    std::string xml;
  } cases[] = {
      {"200,000 nested arrays", header + repeated("<array>", 200000) + repeated("</array>", 200000) + "</plist>"},
      {"200,000 nested dictionaries",
       header + repeated("<dict><key>k</key>", 200000) + "<dict/>" + repeated("</dict>", 200000) + "</plist>"},
      {"200,000 arrays never closed", header + repeated("<array>", 200000)},
      {"200,000 arrays named with a NUL after", header + repeated("<array\0>"s, 200000)},
  };
  // Every case nests 200,000 levels, far past the limit. The last case uses the s suffix so that
  // the NUL bytes stay in the string; a plain literal would end at the first NUL.
  for (const auto& c : cases) {
    EXPECT_FALSE(parsePlist(c.xml).has_value()) << c.name;
  }
}

TEST(PlistCodec, MarkupOutsideElementsAddsNoDepth) {
  // Each case holds the deepest tree that reads, with more containers in comments, CDATA,
  // processing instructions or empty elements that the reader must not count.
  std::string noise = repeated("<array>", 300);
  // 256 opened arrays plus the innermost one in each case make 257 containers, the deepest chain
  // that reads.
  std::string opened = repeated("<array>", DeepestContainers - 1);
  std::string closed = repeated("</array>", DeepestContainers - 1);
  struct Case {
    const char* name;
    std::string xml;
    PlistValue innermost;
  } cases[] = {
      {"comments", "<?xml version=\"1.0\"?><!-- " + noise + " -->" + opened + "<!-- " + noise + " --><array/>" + closed,
       PlistValue::array()},
      {"CDATA", opened + "<string><![CDATA[" + noise + "]]></string>" + closed, PlistValue(noise)},
      {"processing instructions", "<?pi " + noise + "?>" + opened + "<array/>" + closed, PlistValue::array()},
      {"empty arrays beside each level", repeated("<array><array/>", DeepestContainers - 1) + "<array/>" + closed,
       PlistValue::array()},
  };
  for (const auto& c : cases) {
    auto read = parsePlist(c.xml);
    ASSERT_TRUE(read.has_value()) << c.name;
    const PlistValue* node = &*read;
    // At each level the last item is the way down, because in the "empty arrays beside" case the
    // deeper array follows its empty sibling. The walk stops after 256 steps or at a node with no
    // items, such as the CDATA string.
    for (int depth = 0; depth < PlistMaxDepth && !node->items().empty(); ++depth) {
      node = &node->items().back();
    }
    EXPECT_EQ(*node, c.innermost) << c.name;
  }
}

}  // namespace
}  // namespace platform
