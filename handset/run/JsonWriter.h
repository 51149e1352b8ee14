#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace handset {

// Writes JSON text on one line, for `handset status --json`. Keys and values are given in
// order; commas and escapes are the writer's business.
class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The key of the next value inside an object.
  JsonWriter& key(std::string_view name);
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(bool flag);
  JsonWriter& value(std::int64_t number);
  JsonWriter& value(int number) { return value(static_cast<std::int64_t>(number)); }
  JsonWriter& value(double number);
  JsonWriter& null();

  const std::string& text() const { return text_; }

 private:
  void beforeValue();
  void appendString(std::string_view text);

  std::string text_;
  // Per open object or array: whether it has an element yet.
  std::vector<bool> hasElements_;
  bool isAfterKey_ = false;
};

}  // namespace handset
