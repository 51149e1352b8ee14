/*
 * Implements the accessors of the variant-backed tree node. Each typed reader checks the held
 * alternative with get_if and returns none on a mismatch, except that integers and booleans read
 * as each other and integers also read as reals. Dictionary operations scan the insertion-ordered
 * entry vector linearly. Lookups on the wrong node kind find nothing, and changes on it do
 * nothing.
 */
#include "platform/PlistValue.h"

namespace platform {

// Entries compare pair by pair in order, so two dictionaries with the same keys in a different
// order are unequal.
bool PlistDictionary::operator==(const PlistDictionary& other) const { return entries == other.entries; }

bool PlistArray::operator==(const PlistArray& other) const { return items == other.items; }

std::optional<std::string> PlistValue::asString() const {
  if (const auto* text = std::get_if<std::string>(&value_)) {
    return *text;
  }
  return std::nullopt;
}

// A boolean reads as 1 or 0.
std::optional<std::int64_t> PlistValue::asInteger() const {
  if (const auto* number = std::get_if<std::int64_t>(&value_)) {
    return *number;
  }
  if (const auto* flag = std::get_if<bool>(&value_)) {
    return *flag ? 1 : 0;
  }
  return std::nullopt;
}

std::optional<bool> PlistValue::asBoolean() const {
  if (const auto* flag = std::get_if<bool>(&value_)) {
    return *flag;
  }
  // Any non-zero integer reads as true, for example 2 or -1.
  if (const auto* number = std::get_if<std::int64_t>(&value_)) {
    return *number != 0;
  }
  return std::nullopt;
}

std::optional<double> PlistValue::asReal() const {
  if (const auto* number = std::get_if<double>(&value_)) {
    return *number;
  }
  // Integers with magnitude above 2^53 come back rounded to the nearest double.
  if (const auto* number = std::get_if<std::int64_t>(&value_)) {
    return static_cast<double>(*number);
  }
  return std::nullopt;
}

std::optional<PlistDate> PlistValue::asDate() const {
  if (const auto* date = std::get_if<PlistDate>(&value_)) {
    return *date;
  }
  return std::nullopt;
}

// The scan returns the first entry whose key matches.
const PlistValue* PlistValue::find(std::string_view key) const {
  const auto* dictionary = std::get_if<PlistDictionary>(&value_);
  if (dictionary == nullptr) {
    return nullptr;
  }
  for (const auto& [entryKey, entryValue] : dictionary->entries) {
    if (entryKey == key) {
      return &entryValue;
    }
  }
  return nullptr;
}

// The const_cast is sound because this overload is only reached through a non-const object.
PlistValue* PlistValue::find(std::string_view key) {
  return const_cast<PlistValue*>(static_cast<const PlistValue*>(this)->find(key));
}

void PlistValue::set(std::string_view key, PlistValue value) {
  auto* dictionary = std::get_if<PlistDictionary>(&value_);
  if (dictionary == nullptr) {
    return;
  }
  // Replacing in place keeps the key at its original position in the order.
  if (PlistValue* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  dictionary->entries.emplace_back(std::string(key), std::move(value));
}

// Only the first matching entry is removed. The later entries shift down and keep their order.
bool PlistValue::remove(std::string_view key) {
  auto* dictionary = std::get_if<PlistDictionary>(&value_);
  if (dictionary == nullptr) {
    return false;
  }
  for (auto it = dictionary->entries.begin(); it != dictionary->entries.end(); ++it) {
    if (it->first == key) {
      dictionary->entries.erase(it);
      return true;
    }
  }
  return false;
}

const std::vector<std::pair<std::string, PlistValue>>& PlistValue::entries() const {
  // A function-local static gives a lasting empty vector, so a reference can be returned for nodes
  // that are not dictionaries.
  static const std::vector<std::pair<std::string, PlistValue>> none;
  const auto* dictionary = std::get_if<PlistDictionary>(&value_);
  return dictionary != nullptr ? dictionary->entries : none;
}

// Combining find with the typed reader makes a missing key and a wrong type look the same: both
// give none.
std::optional<std::string> PlistValue::stringFor(std::string_view key) const {
  const PlistValue* value = find(key);
  return value != nullptr ? value->asString() : std::nullopt;
}

std::optional<std::int64_t> PlistValue::integerFor(std::string_view key) const {
  const PlistValue* value = find(key);
  return value != nullptr ? value->asInteger() : std::nullopt;
}

std::optional<bool> PlistValue::booleanFor(std::string_view key) const {
  const PlistValue* value = find(key);
  return value != nullptr ? value->asBoolean() : std::nullopt;
}

std::optional<double> PlistValue::realFor(std::string_view key) const {
  const PlistValue* value = find(key);
  return value != nullptr ? value->asReal() : std::nullopt;
}

std::optional<PlistDate> PlistValue::dateFor(std::string_view key) const {
  const PlistValue* value = find(key);
  return value != nullptr ? value->asDate() : std::nullopt;
}

const std::vector<PlistValue>& PlistValue::items() const {
  static const std::vector<PlistValue> none;
  const auto* array = std::get_if<PlistArray>(&value_);
  return array != nullptr ? array->items : none;
}

// On a node that is not an array, the value is dropped.
void PlistValue::append(PlistValue value) {
  if (auto* array = std::get_if<PlistArray>(&value_)) {
    array->items.push_back(std::move(value));
  }
}

// Strings, data and other scalars report zero, not their length.
std::size_t PlistValue::size() const {
  if (const auto* array = std::get_if<PlistArray>(&value_)) {
    return array->items.size();
  }
  if (const auto* dictionary = std::get_if<PlistDictionary>(&value_)) {
    return dictionary->entries.size();
  }
  return 0;
}

}  // namespace platform
