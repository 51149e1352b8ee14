/*
 * Checks comma placement in nested objects and arrays, empty ones included, as well as string
 * escapes, the '?' for bytes that are not UTF-8, and null for NaN.
 */
#include "handset/run/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using handset::JsonWriter;

TEST(JsonWriter, NestsWithCommasWhereTheyBelong) {
  JsonWriter json;
  // The empty object inside the array and the empty array at the end check that a container with
  // no elements holds no comma.
  json.beginObject().key("a").value(1).key("b").beginArray().value(true).null().beginObject().endObject();
  json.endArray().key("c").value(2.5).key("d").beginArray().endArray().endObject();
  EXPECT_EQ(json.text(), R"({"a":1,"b":[true,null,{}],"c":2.5,"d":[]})");
}

TEST(JsonWriter, EscapesTextAndReplacesWhatIsNotUtf8) {
  struct Case {
    std::string text;
    std::string written;
  };
  // The last case ends on a lone lead byte, so the text is not valid UTF-8 and that byte becomes
  // '?'.
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"quote \" and \\ back", R"("quote \" and \\ back")"},
      {"new\nline\ttab\r", R"("new\nline\ttab\r")"},
      {std::string("bell\x07", 5), R"("bell\u0007")"},
      {"Zoë", "\"Zoë\""},
      {"broken \xC3", "\"broken ?\""},
  };
  for (const Case& test : cases) {
    JsonWriter json;
    json.value(test.text);
    EXPECT_EQ(json.text(), test.written) << test.text;
  }
  JsonWriter notANumber;
  notANumber.value(std::nan(""));
  EXPECT_EQ(notANumber.text(), "null");
}

}  // namespace
