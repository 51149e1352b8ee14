/*
 * Turns a plist value into the text that log lines show, recursing through arrays and dictionaries
 * so that nested values print in the same form.
 */
#include "daemon/runtime/ValueDescription.h"

#include <cstdio>

#include "platform/Clock.h"

std::string DescribeDate(double unixSeconds) { return platform::formatLocalTime(unixSeconds); }

std::string DescribeValue(const platform::PlistValue& value) {
  using platform::PlistType;
  switch (value.type()) {
    case PlistType::String:
      return *value.asString();
    case PlistType::Integer:
      return std::to_string(*value.asInteger());
    case PlistType::Boolean:
      return *value.asBoolean() ? "1" : "0";
    case PlistType::Real: {
      char text[64];
      // "%f" always gives six decimals, so 1.5 prints as 1.500000.
      std::snprintf(text, sizeof text, "%f", *value.asReal());
      return text;
    }
    case PlistType::Date:
      return DescribeDate(value.asDate()->unixSeconds());
    case PlistType::Data:
      return "<" + std::to_string(value.asData()->bytes.size()) + " bytes>";
    case PlistType::Array: {
      std::string text = "(";
      for (const auto& item : value.items()) {
        // A size above 1 means an item already follows the bracket, so separators fall only
        // between items: items 1 and 2 give "(1, 2)".
        text += (text.size() > 1 ? ", " : "") + DescribeValue(item);
      }
      return text + ")";
    }
    case PlistType::Dictionary: {
      std::string text = "{";
      for (const auto& [key, item] : value.entries()) {
        text += (text.size() > 1 ? "; " : "") + key + " = " + DescribeValue(item);
      }
      return text + "}";
    }
  }
  return {};
}
