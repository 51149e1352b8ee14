/*
 * Tests both table forms, the refusal of malformed input, and the main-bundle lookup with its
 * fallback to the key, using a bundle directory written under the test framework's temporary
 * directory.
 */
#include "platform/LocalizedStrings.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "platform/FileSystem.h"

namespace {

using ui::LocalizedStrings;

// Each case gives text, a key and the expected lookup; a key with no entry reads back as itself.
TEST(LocalizedStrings, ReadsBothFormsAndFallsBackToTheKey) {
  struct Case {
    const char* name;
    const char* text;
    const char* key;
    const char* expected;
  } cases[] = {
      {"text form", "/* c */ \"Enable\" = \"Activer\";\n// note\n\"Sun\" = \"Dim\";", "Sun", "Dim"},
      {"escapes", "\"Quote\" = \"say \\\"hi\\\"\\n\";", "Quote", "say \"hi\"\n"},
      {"missing key", "\"Enable\" = \"Activer\";", "Calmora", "Calmora"},
      {"xml plist",
       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>None</key><string>Aucun</string></dict></plist>",
       "None", "Aucun"},
      {"byte order mark", "\xEF\xBB\xBF\"Ends\" = \"Fin\";", "Ends", "Fin"},
  };
  for (const Case& c : cases) {
    auto strings = LocalizedStrings::fromText(c.text);
    ASSERT_TRUE(strings.has_value()) << c.name;
    EXPECT_EQ(strings->lookup(c.key), c.expected) << c.name;
  }
}

TEST(LocalizedStrings, RefusesWhatIsNotAStringsTable) {
  // The cases are an unclosed quote, a missing semicolon, a missing "=", an unclosed comment, a
  // plist with an array root, and a missing key.
  for (const char* garbage : {"\"unterminated = \"x\";", "\"a\" = \"b\"", "\"a\" \"b\";", "/* never closed",
                              "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", "= ;"}) {
    EXPECT_FALSE(LocalizedStrings::fromText(garbage).has_value()) << garbage;
  }
  // Empty text is a valid table with no entries.
  EXPECT_TRUE(LocalizedStrings::fromText("").has_value());
}

TEST(LocalizedStrings, MainBundleTableOrTheKeyItself) {
  // The process id in the name keeps concurrent test processes apart.
  std::filesystem::path bundle = std::filesystem::path(::testing::TempDir()) / ("bundle-" + std::to_string(::getpid()));
  // Only English.lproj exists, so the lookup falls back from en.lproj.
  ASSERT_TRUE(platform::makeDirectories((bundle / "English.lproj").string()));
  ASSERT_TRUE(platform::writeFileAtomically((bundle / "English.lproj/Localizable.strings").string(),
                                            "\"Starts\" = \"Begins\";"));
  ui::setMainBundlePath(bundle.string());
  EXPECT_EQ(ui::localizedString("Starts"), "Begins");
  EXPECT_EQ(ui::localizedString("Usage Information"), "Usage Information");

  // Setting the path again drops the cached table. The missing directory gives no table, so keys
  // read as themselves.
  ui::setMainBundlePath((bundle / "missing").string());
  EXPECT_EQ(ui::localizedString("Starts"), "Starts");
  std::filesystem::remove_all(bundle);
}

}  // namespace
