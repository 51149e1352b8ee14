/*
 * Checks deepestXmlNesting against a table of XML texts read with a limit of four, each paired
 * with the depth it must report or none where the pass must refuse the text. A second test feeds
 * it 200000 unclosed openings with a limit of 257. Covered: text hidden in comments, CDATA
 * sections, processing instructions and document types; empty and quoted-attribute tags; closing
 * tags with blanks; and text the pass must refuse, such as mismatched closings, '<' inside tags
 * and NUL bytes.
 */
#include "platform/PlistXmlNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using namespace std::string_literals;

// Joins times copies of piece; zero or a negative count gives the empty string.
std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// Five nested arrays: one more than the limit the table reads with.
const std::string TooDeep = repeated("<array>", 5) + repeated("</array>", 5);
// TooDeep opens five arrays, so with this limit it is always one over and must read as none
// wherever it counts as markup.
constexpr int Limit = 4;

TEST(PlistXmlNesting, CountsOnlyContainersTheLibraryWouldBuild) {
  struct Case {
    const char* name;
    std::string xml;
    // Texts holding a NUL are built with the s suffix so that the std::string keeps the byte; a
    // plain literal would end at the NUL.
    std::optional<int> deepest;
  } cases[] = {
      {"no containers", "<plist><string>a</string></plist>", 0},
      {"dictionary and arrays",
       "<?xml version=\"1.0\"?><plist><array><dict><key>a</key><array><true/></array></dict></array></plist>", 3},
      {"Apple's document type",
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"
       "<plist version=\"1.0\"><dict><key>a</key><array/></dict></plist>",
       2},
      {"at the limit", repeated("<array>", 4) + repeated("</array>", 4), 4},
      {"empty container at the limit", repeated("<array>", 3) + "<dict/>" + repeated("</array>", 3), 4},
      {"one over the limit", TooDeep, std::nullopt},
      {"empty container one over", repeated("<array>", 4) + "<array/>" + repeated("</array>", 4), std::nullopt},
      {"never closed", repeated("<dict>", 5), std::nullopt},
      {"empty containers do not open", "<array>" + repeated("<array/><dict /><array a=\"x/\"/>", 20) + "</array>", 2},
      {"'/' inside a value does not empty a tag", "<array><array a=\"/\"><array/></array></array>", 3},
      {"'>' inside a value does not end a tag", "<array a=\">\"><array/></array>", 2},
      {"closing tags with blanks", "<array><array></array ></array\n>", 2},
      {"in a comment", "<array><!-- " + TooDeep + " --></array>", 1},
      {"in an empty-looking comment", "<array><!---><array><array><array><array>--></array>", 1},
      {"in a CDATA section", "<array><string><![CDATA[" + TooDeep + "]]]></string></array>", 1},
      {"in a processing instruction", "<?pi " + TooDeep + " ?><array/>", 1},
      {"in a document type", "<!DOCTYPE x \">\" [ <!ENTITY e \"]\"> " + TooDeep + " ]><array/>", 1},
      // The library ends the internal subset at its first ']', comment or not.
      {"after a ']' in a commented subset", "<!DOCTYPE x [ <!-- ]><array><array><array></array></array></array> -->",
       3},
      {"after the top container", "<array></array></array><array><array/></array>", 2},
      {"closing another container", "<array><dict></array></dict>", std::nullopt},
      {"unclosed comment", "<array><!-- </array>", std::nullopt},
      {"unclosed CDATA section", "<array><string><![CDATA[</string></array>", std::nullopt},
      {"'<' inside a tag", "<array<array></array>", std::nullopt},
      {"'<' inside a value", "<array a=\"<array>\"></array>", std::nullopt},
      {"unclosed tag", "<array", std::nullopt},
      {"unknown declaration", "<!ELEMENT x><array/>", std::nullopt},
      {"second '[' in a document type", "<!DOCTYPE x [[ ]><array/>", std::nullopt},
      {"text after a subset", "<!DOCTYPE x [ ] <array> ><array/>", std::nullopt},
      {"attributes on a closing tag", "<array></array x>", std::nullopt},
      // The library compares names as C strings: "array\0" is an array to it.
      {"NUL ending a name", repeated("<array\0>"s, 2) + "</array></array>", std::nullopt},
      {"NUL in text", "<array><string>a\0b</string></array>"s, std::nullopt},
  };
  // The name and the whole text go into the failure message, so a wrong depth shows which reading
  // parted.
  for (const auto& c : cases) {
    EXPECT_EQ(deepestXmlNesting(c.xml, Limit), c.deepest) << c.name << ": " << c.xml;
  }
}

// Each text opens 200000 containers and never closes them, so only stopping at the 258th opening
// keeps the pass from walking them all into its list of open containers; the dictionary form
// checks that the key elements between openings are skipped rather than counted.
TEST(PlistXmlNesting, RefusesHostileNestingInOnePass) {
  for (std::string_view open : {"<array>", "<dict><key>k</key>"}) {
    // The plist element is no container, so the count starts at the first array or dictionary.
    std::string hostile = "<plist>" + repeated(open, 200000);
    EXPECT_FALSE(deepestXmlNesting(hostile, 257).has_value()) << open;
  }
}

}  // namespace
}  // namespace platform
