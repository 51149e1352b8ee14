/*
 * Implements the record base. The typed getters read from the optional dictionary and fall back to
 * false, 0, "" or none when it is absent or holds another type. Every setter goes through store,
 * which makes the dictionary on first use and removes a key when given none. Subclasses override
 * the virtual setters to persist and announce changes; the base keeps values only in memory.
 */
#include "app/model/BaseDictionary.h"

#include <algorithm>
#include <climits>

#include "app/model/InterProcessOutlets.h"

using platform::PlistValue;

void BaseDictionary::PostInterProcessNotification(const std::string& name) {
  const InterProcessOutlets& outlets = GetInterProcessOutlets();
  // With no post outlet set, as before the app installs its outlets or after it clears them,
  // nothing is sent.
  if (outlets.post) {
    outlets.post(name);
  }
}

BaseDictionary& BaseDictionary::initDict() {
  dict = PlistValue::dictionary();
  return *this;
}

bool BaseDictionary::GetBoolValue(const std::string& key) {
  const PlistValue* value = dict ? dict->find(key) : nullptr;
  // value_or(false) makes a missing key and a value of another type both read as false.
  return value != nullptr && value->asBoolean().value_or(false);
}

void BaseDictionary::SetBoolValue(const std::string& key, bool value) { store(key, PlistValue(value)); }

int BaseDictionary::GetIntegerValue(const std::string& key) {
  const PlistValue* value = dict ? dict->find(key) : nullptr;
  if (value == nullptr) {
    return 0;
  }
  // The files hold 32-bit integers; a larger number from elsewhere is kept in range.
  std::int64_t number = value->asInteger().value_or(0);
  // For example, 5000000000 reads as INT_MAX (2147483647), and a value that is not an integer
  // reads as 0.
  return static_cast<int>(std::clamp<std::int64_t>(number, INT_MIN, INT_MAX));
}

void BaseDictionary::SetIntegerValue(const std::string& key, int value) { store(key, PlistValue(value)); }

void BaseDictionary::SetValue(const std::string& key, std::optional<PlistValue> value) { store(key, std::move(value)); }

std::optional<PlistValue> BaseDictionary::GetValue(const std::string& key) const {
  const PlistValue* value = dict ? dict->find(key) : nullptr;
  return value != nullptr ? std::optional<PlistValue>(*value) : std::nullopt;
}

std::string BaseDictionary::GetStringValue(const std::string& key) const {
  return dict ? dict->stringFor(key).value_or("") : "";
}

std::optional<PlistValue> BaseDictionary::GetArray(const std::string& key) const {
  const PlistValue* value = dict ? dict->find(key) : nullptr;
  return value != nullptr && value->isArray() ? std::optional<PlistValue>(*value) : std::nullopt;
}

void BaseDictionary::PostMyNotification(const std::string&) {}

void BaseDictionary::store(const std::string& key, std::optional<PlistValue> value) {
  if (!dict) {
    dict = PlistValue::dictionary();
  }
  // An empty optional removes the key; the result of removing a key that is absent is ignored.
  if (value) {
    dict->set(key, std::move(*value));
  } else {
    (void)dict->remove(key);
  }
}

bool isSameTextIgnoringCase(const std::string& first, const std::string& second) {
  // Texts of different byte lengths never match, since folding keeps each byte in its place.
  if (first.size() != second.size()) {
    return false;
  }
  for (std::size_t index = 0; index < first.size(); ++index) {
    // Only A to Z are folded, byte by byte, so "Calendar" equals "CALENDAR", but non-ASCII letters
    // in UTF-8 must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(first[index]) != lower(second[index])) {
      return false;
    }
  }
  return true;
}
