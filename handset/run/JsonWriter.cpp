/*
 * Builds compact JSON in one string by appending each token as it is called. A stack holds one
 * flag per open container to decide where commas go, and a flag set after each key keeps the comma
 * off its value. Nothing checks that begin and end calls pair up, or that keys appear only inside
 * objects.
 */
#include "handset/run/JsonWriter.h"

#include <cmath>
#include <cstdio>

#include "platform/Utf8.h"

namespace handset {

// The value right after a key gets no comma; every later element of the innermost container gets a
// comma in front of it. At top level nothing is added.
void JsonWriter::beforeValue() {
  if (isAfterKey_) {
    isAfterKey_ = false;
    return;
  }
  if (!hasElements_.empty()) {
    if (hasElements_.back()) {
      text_ += ',';
    }
    hasElements_.back() = true;
  }
}

void JsonWriter::appendString(std::string_view text) {
  // Text that is not UTF-8 (a log line with stray bytes) keeps its ASCII; the rest becomes '?'.
  bool isUtf8 = platform::isValidUtf8(text);
  text_ += '"';
  for (char character : text) {
    if (!isUtf8 && static_cast<unsigned char>(character) >= 0x80) {
      text_ += '?';
      continue;
    }
    auto byte = static_cast<unsigned char>(character);
    switch (character) {
      case '"':
        text_ += "\\\"";
        break;
      case '\\':
        text_ += "\\\\";
        break;
      case '\n':
        text_ += "\\n";
        break;
      case '\t':
        text_ += "\\t";
        break;
      case '\r':
        text_ += "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          text_ += escaped;
        } else {
          text_ += character;
        }
    }
  }
  text_ += '"';
}

JsonWriter& JsonWriter::beginObject() {
  beforeValue();
  text_ += '{';
  hasElements_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  hasElements_.pop_back();
  text_ += '}';
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beforeValue();
  text_ += '[';
  hasElements_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  hasElements_.pop_back();
  text_ += ']';
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  appendString(name);
  text_ += ':';
  isAfterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
  beforeValue();
  appendString(text);
  return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
  beforeValue();
  text_ += flag ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
  beforeValue();
  text_ += std::to_string(number);
  return *this;
}

JsonWriter& JsonWriter::value(double number) {
  if (!std::isfinite(number)) {
    // NaN and the infinities have no JSON form, so they are written as null.
    return null();
  }
  beforeValue();
  char text[40];
  // %.17g keeps enough digits to read back the same double: 2.5 stays 2.5, while 0.1 becomes
  // 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.17g", number);
  text_ += text;
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  text_ += "null";
  return *this;
}

}  // namespace handset
