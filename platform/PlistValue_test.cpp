#include "platform/PlistValue.h"

#include <gtest/gtest.h>

#include "platform/PlistCodec.h"

namespace platform {
namespace {

PlistValue everyType() {
  PlistValue root = PlistValue::dictionary();
  root.set("zeta", "first key stays first");
  root.set("negative", std::int64_t{-42});
  root.set("large", std::int64_t{1} << 40);
  root.set("real", 2.5);
  root.set("yes", true);
  root.set("no", false);
  root.set("date", PlistDate{123456789.0});
  root.set("data", PlistData{{0, 1, 2, 255}});
  root.set("escaped", "<a & b>");
  PlistValue list = PlistValue::array();
  list.append(1);
  list.append("two");
  PlistValue inner = PlistValue::dictionary();
  inner.set("k", 3);
  list.append(inner);
  root.set("alpha", list);
  return root;
}

TEST(PlistCodec, RoundTripsEveryTypeThroughXmlAndBinary) {
  PlistValue original = everyType();
  for (const std::string& bytes : {serializePlistXml(original), serializePlistBinary(original)}) {
    auto parsed = parsePlist(bytes);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, original);
    ASSERT_FALSE(parsed->entries().empty());
    EXPECT_EQ(parsed->entries().front().first, "zeta");
    EXPECT_EQ(parsed->entries().back().first, "alpha");
  }
}

// Binary files keep dates as doubles; every rewrite must give back exactly what was read, or a
// file the programs merely pass through (a date among the owner's settings) drifts and no longer
// compares equal to itself.
TEST(PlistCodec, BinaryDatesSurviveRewritesExactly) {
  struct Case {
    const char* name;
    double since;
  } cases[] = {
      {"whole seconds before the reference date", -86400.0},
      {"half a second", 800000000.5},
      {"a clock reading in microseconds", 757772399.123457},
      {"a clock reading that truncates badly", 757772399.000001},
      {"finer than a microsecond", 757772399.1234567891},
      {"a fraction before the reference date", -4.75},
      {"under a second before the reference date", -0.25},
      {"beyond 32-bit seconds", 4.5e9 + 0.25},
      {"long before 32-bit seconds", -3e9},
  };
  for (const Case& c : cases) {
    PlistValue root = PlistValue::dictionary();
    root.set("plain", PlistDate{c.since});
    PlistValue nested = PlistValue::array();
    nested.append("text");
    PlistValue inner = PlistValue::dictionary();
    inner.set("deep", PlistDate{c.since + 1});
    nested.append(inner);
    root.set("nested", nested);
    root.set("after", PlistDate{c.since - 1});
    PlistValue current = root;
    for (int rewrite = 0; rewrite < 3; ++rewrite) {
      auto parsed = parsePlist(serializePlistBinary(current));
      ASSERT_TRUE(parsed.has_value()) << c.name;
      current = *parsed;
    }
    EXPECT_EQ(current, root) << c.name;
    EXPECT_EQ(current.dateFor("plain")->sinceReferenceDate, c.since) << c.name;
  }
  // Every microsecond of one second, as the handset's clock stamps them.
  int drifted = 0;
  for (int micro = 0; micro < 1000000; micro += 997) {
    PlistValue root = PlistValue::dictionary();
    root.set("stamp", PlistDate{757772399.0 + micro / 1e6});
    auto parsed = parsePlist(serializePlistBinary(root));
    drifted += parsed && *parsed == root ? 0 : 1;
  }
  EXPECT_EQ(drifted, 0);
}

// Binary lists may hold a NUL inside a string; the library aborts the program when asked for
// such a key the ordinary way.
TEST(PlistCodec, NulInsideBinaryStringsNeverEndsTheProgram) {
  // Serializes root and turns the last byte of the first occurrence of marked into a NUL.
  auto withNul = [](const PlistValue& root, std::string_view marked) {
    std::string bytes = serializePlistBinary(root);
    bytes[bytes.find(marked) + marked.size() - 1] = '\0';
    return bytes;
  };
  // Not plain ASCII, so the list holds it in UTF-16; its "Q" becomes a zero unit.
  PlistValue value = PlistValue::dictionary();
  value.set("name", "xQy\u00e9");
  auto parsed = parsePlist(withNul(value, std::string_view("\0Q", 2)));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->stringFor("name"), std::string("x\0y\u00e9", 5)) << "the whole string, NUL included";

  PlistValue key = PlistValue::dictionary();
  key.set("aKb", true);
  EXPECT_FALSE(parsePlist(withNul(key, "aK")).has_value()) << "a key with a NUL: unreadable";

  // Mutated copies of a list with every type: read or refused, never a crash.
  std::string binary = serializePlistBinary(everyType());
  unsigned seed = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::string mutated = binary;
    for (int flip = 0; flip < 3; ++flip) {
      seed = seed * 1103515245 + 12345;
      mutated[(seed >> 8) % mutated.size()] = static_cast<char>(seed >> 16);
    }
    if (auto read = parsePlist(mutated)) {
      (void)serializePlistBinary(*read);
    }
  }
}

TEST(PlistCodec, BadInputReadsAsNone) {
  std::string xml = serializePlistXml(everyType());
  std::string binary = serializePlistBinary(everyType());
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"garbage", "this is not a property list"},
      {"truncated xml", xml.substr(0, xml.size() / 2)},
      {"truncated binary", binary.substr(0, binary.size() - 5)},
      {"binary magic only", "bplist00"},
      {"json", "{\"a\": 1}"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(parsePlist(c.bytes).has_value()) << c.name;
  }
}

TEST(PlistCodec, AcceptsByteOrderMarkBeforeXml) {
  auto parsed = parsePlist("\xEF\xBB\xBF" + serializePlistXml(everyType()));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, everyType());
}

TEST(PlistValue, TypedReadsAllowOnlyIntegerBooleanInterchange) {
  PlistValue root = everyType();
  root.set("one", 1);
  EXPECT_EQ(root.booleanFor("one"), true);
  EXPECT_EQ(root.booleanFor("negative"), true);
  EXPECT_EQ(root.integerFor("yes"), 1);
  EXPECT_EQ(root.integerFor("no"), 0);
  EXPECT_EQ(root.stringFor("negative"), std::nullopt);
  EXPECT_EQ(root.integerFor("zeta"), std::nullopt);
  EXPECT_EQ(root.booleanFor("date"), std::nullopt);
  EXPECT_EQ(root.dateFor("real"), std::nullopt);
  EXPECT_EQ(root.integerFor("missing"), std::nullopt);
  // A scalar is no dictionary: lookups find nothing and changes are ignored.
  PlistValue scalar("text");
  scalar.set("k", 1);
  EXPECT_FALSE(scalar.contains("k"));
}

TEST(PlistValue, SetReplacesInPlaceAndRemoveKeepsOrder) {
  PlistValue root = PlistValue::dictionary();
  root.set("a", 1);
  root.set("b", 2);
  root.set("c", 3);
  root.set("a", 10);
  EXPECT_TRUE(root.remove("b"));
  EXPECT_FALSE(root.remove("b"));
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(root.entries()[0].first, "a");
  EXPECT_EQ(root.integerFor("a"), 10);
  EXPECT_EQ(root.entries()[1].first, "c");
}

}  // namespace
}  // namespace platform
