#include "platform/PlistCodec.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <plist/plist.h>

#include "platform/PlistXmlNesting.h"

namespace platform {
namespace {

constexpr int MaxDepth = PlistMaxDepth;

struct PlistNodeFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistNode = std::unique_ptr<void, PlistNodeFree>;

struct MallocFree {
  void operator()(void* memory) const { std::free(memory); }
};

// The library hands dates over split into whole seconds and truncated microseconds, which loses
// a microsecond about half the time and the sign of dates less than a second before the reference
// date. A file rewritten through it would drift. The binary format stores each date as an
// IEEE double, so the exact values are read from, and written into, the bytes themselves.
constexpr std::string_view BinaryMagic = "bplist00";
constexpr std::size_t BinaryTrailerSize = 32;
constexpr int MaxBinaryVisits = 1 << 20;

std::uint64_t bigEndian(std::string_view bytes, std::size_t offset, std::size_t width) {
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < width; ++i) {
    number = (number << 8) | static_cast<unsigned char>(bytes[offset + i]);
  }
  return number;
}

// Walks a binary property list from its top object, depth first, dictionary values and array
// items in order (the order in which the tree is built from it), and gives the offset of each
// date's eight value bytes. It also finds dictionary keys holding a NUL, which the library's key
// reader refuses by aborting the program.
class BinaryListWalk {
 public:
  enum class Result { Walked, Malformed, KeyWithNul };

  explicit BinaryListWalk(std::string_view bytes) : bytes_(bytes) {}

  Result run(std::vector<std::size_t>& dateOffsets) {
    if (bytes_.size() < BinaryMagic.size() + BinaryTrailerSize || !bytes_.starts_with(BinaryMagic)) {
      return Result::Malformed;
    }
    std::size_t trailer = bytes_.size() - BinaryTrailerSize;
    offsetSize_ = static_cast<unsigned char>(bytes_[trailer + 6]);
    refSize_ = static_cast<unsigned char>(bytes_[trailer + 7]);
    objectCount_ = bigEndian(bytes_, trailer + 8, 8);
    std::uint64_t top = bigEndian(bytes_, trailer + 16, 8);
    tableOffset_ = bigEndian(bytes_, trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || tableOffset_ > trailer ||
        objectCount_ > (trailer - tableOffset_) / offsetSize_) {
      return Result::Malformed;
    }
    return visit(top, 0, dateOffsets);
  }

 private:
  struct Object {
    unsigned char marker = 0;
    std::uint64_t count = 0;  // of the entries or units that follow
    std::uint64_t body = 0;   // where they begin
  };

  // The object's marker and, for the kinds that have one, its count.
  std::optional<Object> objectAt(std::uint64_t object) const {
    if (object >= objectCount_) {
      return std::nullopt;
    }
    std::uint64_t at = bigEndian(bytes_, tableOffset_ + object * offsetSize_, offsetSize_);
    if (at >= tableOffset_) {
      return std::nullopt;
    }
    Object found{static_cast<unsigned char>(bytes_[at]), 0, at + 1};
    found.count = found.marker & 0x0F;
    unsigned kind = found.marker >> 4;
    bool isCounted = kind == 0x4 || kind == 0x5 || kind == 0x6 || kind == 0xA || kind == 0xC || kind == 0xD;
    if (isCounted && found.count == 0x0F) {
      // The count follows as an integer object.
      if (found.body >= tableOffset_ || (static_cast<unsigned char>(bytes_[found.body]) >> 4) != 0x1) {
        return std::nullopt;
      }
      std::size_t width = std::size_t{1} << (static_cast<unsigned char>(bytes_[found.body]) & 0x0F);
      if (width > 8 || found.body + 1 + width > tableOffset_) {
        return std::nullopt;
      }
      found.count = bigEndian(bytes_, found.body + 1, width);
      found.body += 1 + width;
    }
    return found;
  }

  // Whether a key object is a string holding a NUL (a zero byte, or a zero UTF-16 unit).
  bool hasNul(std::uint64_t object) const {
    auto key = objectAt(object);
    if (!key) {
      return false;
    }
    unsigned kind = key->marker >> 4;
    std::uint64_t unit = kind == 0x5 ? 1 : kind == 0x6 ? 2 : 0;
    if (unit == 0 || key->count > (tableOffset_ - key->body) / unit) {
      return false;
    }
    for (std::uint64_t i = 0; i < key->count; ++i) {
      if (bigEndian(bytes_, key->body + i * unit, unit) == 0) {
        return true;
      }
    }
    return false;
  }

  Result visit(std::uint64_t object, int depth, std::vector<std::size_t>& dateOffsets) {
    if (depth > MaxDepth || ++visits_ > MaxBinaryVisits) {
      return Result::Malformed;
    }
    auto found = objectAt(object);
    if (!found) {
      return Result::Malformed;
    }
    unsigned kind = found->marker >> 4;
    if (found->marker == 0x33) {
      if (found->body + 8 > tableOffset_) {
        return Result::Malformed;
      }
      dateOffsets.push_back(found->body);
      return Result::Walked;
    }
    if (kind != 0xA && kind != 0xD) {
      return Result::Walked;
    }
    std::uint64_t count = found->count;
    std::uint64_t lists = kind == 0xD ? 2 : 1;
    if (count > (tableOffset_ - found->body) / refSize_ / lists) {
      return Result::Malformed;
    }
    // A dictionary's values follow its keys.
    std::uint64_t first = found->body;
    if (kind == 0xD) {
      for (std::uint64_t i = 0; i < count; ++i) {
        if (hasNul(bigEndian(bytes_, first + i * refSize_, refSize_))) {
          return Result::KeyWithNul;
        }
      }
      first += count * refSize_;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
      Result child = visit(bigEndian(bytes_, first + i * refSize_, refSize_), depth + 1, dateOffsets);
      if (child != Result::Walked) {
        return child;
      }
    }
    return Result::Walked;
  }

  std::string_view bytes_;
  std::size_t offsetSize_ = 0;
  std::size_t refSize_ = 0;
  std::uint64_t objectCount_ = 0;
  std::uint64_t tableOffset_ = 0;
  int visits_ = 0;
};

std::vector<std::size_t> binaryDateOffsets(std::string_view bytes) {
  std::vector<std::size_t> offsets;
  if (BinaryListWalk(bytes).run(offsets) != BinaryListWalk::Result::Walked) {
    offsets.clear();
  }
  return offsets;
}

double readBigEndianDouble(std::string_view bytes, std::size_t offset) {
  return std::bit_cast<double>(bigEndian(bytes, offset, 8));
}

void writeBigEndianDouble(std::string& bytes, std::size_t offset, double value) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < 8; ++i) {
    bytes[offset + 7 - i] = static_cast<char>(bits & 0xFF);
    bits >>= 8;
  }
}

// The library's reading of a date: whole seconds truncated toward zero, and the magnitude of the
// fraction in truncated microseconds.
double approximateDate(plist_t node) {
  int32_t seconds = 0;
  int32_t microseconds = 0;
  plist_get_date_val(node, &seconds, &microseconds);
  return seconds < 0 ? seconds - microseconds / 1e6 : seconds + microseconds / 1e6;
}

// The library keeps whole seconds in 32 bits: dates outside them (before 1933 or after 2069) it
// cannot hand over at all, and only the exact reading has them.
constexpr double DateSecondsLimit = 2147483647.0;

// Two readings of one date agree when they differ by no more than the library's loss.
bool isSameDate(double exact, double approximate) {
  return std::fabs(exact) >= DateSecondsLimit || std::fabs(std::fabs(exact) - std::fabs(approximate)) < 2e-6;
}

// The exact dates of a binary list in tree order, handed out as the tree is built; once one fails
// to match the library's reading, the rest are not trusted either.
struct ExactDates {
  std::vector<double> values;
  std::size_t next = 0;
  bool isAligned = true;

  double take(double approximate) {
    if (isAligned && next < values.size() && isSameDate(values[next], approximate)) {
      return values[next++];
    }
    isAligned = false;
    return approximate;
  }
};

void collectDates(const PlistValue& value, std::vector<double>& dates) {
  if (value.isDictionary()) {
    for (const auto& [key, child] : value.entries()) {
      collectDates(child, dates);
    }
  } else if (value.isArray()) {
    for (const auto& child : value.items()) {
      collectDates(child, dates);
    }
  } else if (auto date = value.asDate()) {
    dates.push_back(date->sinceReferenceDate);
  }
}

std::optional<PlistValue> fromNode(plist_t node, int depth, ExactDates& exactDates) {
  if (node == nullptr || depth > MaxDepth) {
    return std::nullopt;
  }
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      // Built directly, with an index of the keys seen, so that a large dictionary takes linear
      // time; a repeated key keeps its first place and takes the last value, as setting it would.
      PlistDictionary dictionary;
      std::unordered_map<std::string, std::size_t> places;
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
        auto value = fromNode(child, depth + 1, exactDates);
        if (!value || key == nullptr) {
          return std::nullopt;
        }
        auto [place, isNew] = places.try_emplace(key, dictionary.entries.size());
        if (isNew) {
          dictionary.entries.emplace_back(key, std::move(*value));
        } else {
          dictionary.entries[place->second].second = std::move(*value);
        }
      }
      return PlistValue(std::move(dictionary));
    }
    case PLIST_ARRAY: {
      PlistValue array = PlistValue::array();
      uint32_t count = plist_array_get_size(node);
      for (uint32_t i = 0; i < count; ++i) {
        auto value = fromNode(plist_array_get_item(node, i), depth + 1, exactDates);
        if (!value) {
          return std::nullopt;
        }
        array.append(std::move(*value));
      }
      return array;
    }
    case PLIST_STRING: {
      // Read with its length: a binary list may hold a NUL inside a string, which the library's
      // copying reader refuses by aborting the program.
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return PlistValue(text != nullptr ? std::string(text, length) : std::string());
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
    case PLIST_DATE:
      return PlistValue(PlistDate{exactDates.take(approximateDate(node))});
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

// outOfRange counts the dates the library cannot hold, so that each gets a placeholder of its own:
// the library shares one object among equal values, and shared placeholders could not take their
// exact values back.
plist_t toNode(const PlistValue& value, int32_t& outOfRange) {
  switch (value.type()) {
    case PlistType::Dictionary: {
      plist_t dictionary = plist_new_dict();
      for (const auto& [key, child] : value.entries()) {
        plist_dict_set_item(dictionary, key.c_str(), toNode(child, outOfRange));
      }
      return dictionary;
    }
    case PlistType::Array: {
      plist_t array = plist_new_array();
      for (const auto& child : value.items()) {
        plist_array_append_item(array, toNode(child, outOfRange));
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
      // Out-of-range dates get a placeholder near the end of the library's range; the exact value
      // is put into binary output afterwards.
      double since = value.asDate()->sinceReferenceDate;
      if (!std::isfinite(since) || std::fabs(since) >= DateSecondsLimit) {
        ++outOfRange;
        return plist_new_date(since < 0 ? INT32_MIN + outOfRange : INT32_MAX - outOfRange, 0);
      }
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
  ExactDates exactDates;
  if (bytes.starts_with(BinaryMagic)) {
    // Only a binary list whose objects can be followed is handed to the library.
    std::vector<std::size_t> offsets;
    if (BinaryListWalk(bytes).run(offsets) != BinaryListWalk::Result::Walked) {
      return std::nullopt;
    }
    for (std::size_t offset : offsets) {
      exactDates.values.push_back(readBigEndianDouble(bytes, offset));
    }
  } else if (!deepestXmlNesting(bytes, MaxDepth + 1)) {
    // The library reads XML containers by recursion: text nested deeper than any tree this reader
    // accepts never reaches it, so that a hostile file cannot exhaust the stack.
    return std::nullopt;
  }
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  PlistNode owner(root);
  return fromNode(root, 0, exactDates);
}

std::string serializePlistXml(const PlistValue& value) {
  int32_t outOfRange = 0;
  PlistNode node(toNode(value, outOfRange));
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(node.get(), &xml, &length);
  std::unique_ptr<char, MallocFree> owner(xml);
  return xml != nullptr ? std::string(xml, length) : std::string();
}

std::string serializePlistBinary(const PlistValue& value) {
  int32_t outOfRange = 0;
  PlistNode node(toNode(value, outOfRange));
  char* binary = nullptr;
  uint32_t length = 0;
  plist_to_bin(node.get(), &binary, &length);
  std::unique_ptr<char, MallocFree> owner(binary);
  if (binary == nullptr) {
    return {};
  }
  std::string bytes(binary, length);
  std::vector<double> dates;
  collectDates(value, dates);
  std::vector<std::size_t> offsets = binaryDateOffsets(bytes);
  // Both lists follow the tree's order, so they pair up one to one.
  if (offsets.size() == dates.size()) {
    for (std::size_t i = 0; i < dates.size(); ++i) {
      writeBigEndianDouble(bytes, offsets[i], dates[i]);
    }
  }
  return bytes;
}

}  // namespace platform
