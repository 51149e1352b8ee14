#include "platform/PlistCodec.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include <plist/plist.h>

namespace platform {
namespace {

// Deeper trees than this are not configuration files; refusing them keeps recursion bounded.
constexpr int MaxDepth = 256;

struct PlistNodeFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistNode = std::unique_ptr<void, PlistNodeFree>;

struct MallocFree {
  void operator()(void* memory) const { std::free(memory); }
};

std::optional<PlistValue> fromNode(plist_t node, int depth) {
  if (node == nullptr || depth > MaxDepth) {
    return std::nullopt;
  }
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      PlistValue dictionary = PlistValue::dictionary();
      plist_dict_iter iter = nullptr;
      plist_dict_new_iter(node, &iter);
      std::unique_ptr<void, MallocFree> iterOwner(iter);
      for (;;) {
        char* key = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, iter, &key, &child);
        std::unique_ptr<char, MallocFree> keyOwner(key);
        if (child == nullptr) {
          break;
        }
        auto value = fromNode(child, depth + 1);
        if (!value || key == nullptr) {
          return std::nullopt;
        }
        dictionary.set(key, std::move(*value));
      }
      return dictionary;
    }
    case PLIST_ARRAY: {
      PlistValue array = PlistValue::array();
      uint32_t count = plist_array_get_size(node);
      for (uint32_t i = 0; i < count; ++i) {
        auto value = fromNode(plist_array_get_item(node, i), depth + 1);
        if (!value) {
          return std::nullopt;
        }
        array.append(std::move(*value));
      }
      return array;
    }
    case PLIST_STRING: {
      char* text = nullptr;
      plist_get_string_val(node, &text);
      std::unique_ptr<char, MallocFree> owner(text);
      return PlistValue(std::string(text != nullptr ? text : ""));
    }
    case PLIST_UINT: {
      uint64_t number = 0;
      plist_get_uint_val(node, &number);
      return PlistValue(static_cast<std::int64_t>(number));
    }
    case PLIST_REAL: {
      double number = 0;
      plist_get_real_val(node, &number);
      return PlistValue(number);
    }
    case PLIST_BOOLEAN: {
      uint8_t flag = 0;
      plist_get_bool_val(node, &flag);
      return PlistValue(flag != 0);
    }
    case PLIST_DATE: {
      int32_t seconds = 0;
      int32_t microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      return PlistValue(PlistDate{static_cast<double>(seconds) + microseconds / 1e6});
    }
    case PLIST_DATA: {
      char* bytes = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &bytes, &length);
      std::unique_ptr<char, MallocFree> owner(bytes);
      PlistData data;
      data.bytes.assign(reinterpret_cast<std::uint8_t*>(bytes), reinterpret_cast<std::uint8_t*>(bytes) + length);
      return PlistValue(std::move(data));
    }
    default:
      return std::nullopt;
  }
}

plist_t toNode(const PlistValue& value) {
  switch (value.type()) {
    case PlistType::Dictionary: {
      plist_t dictionary = plist_new_dict();
      for (const auto& [key, child] : value.entries()) {
        plist_dict_set_item(dictionary, key.c_str(), toNode(child));
      }
      return dictionary;
    }
    case PlistType::Array: {
      plist_t array = plist_new_array();
      for (const auto& child : value.items()) {
        plist_array_append_item(array, toNode(child));
      }
      return array;
    }
    case PlistType::String:
      return plist_new_string(value.asString()->c_str());
    case PlistType::Integer:
      return plist_new_uint(static_cast<uint64_t>(*value.asInteger()));
    case PlistType::Real:
      return plist_new_real(*value.asReal());
    case PlistType::Boolean:
      return plist_new_bool(*value.asBoolean() ? 1 : 0);
    case PlistType::Date: {
      double since = value.asDate()->sinceReferenceDate;
      double whole = std::floor(since);
      auto microseconds = static_cast<int32_t>(std::lround((since - whole) * 1e6));
      auto seconds = static_cast<int32_t>(whole);
      if (microseconds >= 1000000) {
        seconds += 1;
        microseconds -= 1000000;
      }
      return plist_new_date(seconds, microseconds);
    }
    case PlistType::Data: {
      const auto& bytes = value.asData()->bytes;
      return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
  }
  return plist_new_dict();
}

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view bytes) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
    bytes.remove_prefix(ByteOrderMark.size());
  }
  if (bytes.empty() || bytes.size() > UINT32_MAX) {
    return std::nullopt;
  }
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  PlistNode owner(root);
  return fromNode(root, 0);
}

std::string serializePlistXml(const PlistValue& value) {
  PlistNode node(toNode(value));
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(node.get(), &xml, &length);
  std::unique_ptr<char, MallocFree> owner(xml);
  return xml != nullptr ? std::string(xml, length) : std::string();
}

std::string serializePlistBinary(const PlistValue& value) {
  PlistNode node(toNode(value));
  char* binary = nullptr;
  uint32_t length = 0;
  plist_to_bin(node.get(), &binary, &length);
  std::unique_ptr<char, MallocFree> owner(binary);
  return binary != nullptr ? std::string(binary, length) : std::string();
}

}  // namespace platform
