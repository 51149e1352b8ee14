#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class PlistValue;

// Seconds between 1970-01-01 and 2001-01-01, both UTC: property-list dates count from the latter.
inline constexpr double SecondsFrom1970To2001 = 978307200.0;

enum class PlistType { Dictionary, Array, String, Integer, Real, Boolean, Date, Data };

// A point in time as property lists keep it: seconds since 2001-01-01 00:00:00 UTC.
struct PlistDate {
  double sinceReferenceDate = 0;

  static PlistDate fromUnix(double unixSeconds) { return {unixSeconds - SecondsFrom1970To2001}; }
  double unixSeconds() const { return sinceReferenceDate + SecondsFrom1970To2001; }
  bool operator==(const PlistDate&) const = default;
};

struct PlistData {
  std::vector<std::uint8_t> bytes;
  bool operator==(const PlistData&) const = default;
};

// A dictionary that keeps its keys in insertion order. Keys compare exactly.
struct PlistDictionary {
  std::vector<std::pair<std::string, PlistValue>> entries;
  bool operator==(const PlistDictionary&) const;
};

struct PlistArray {
  std::vector<PlistValue> items;
  bool operator==(const PlistArray&) const;
};

// One node of a property-list value tree.
//
// The typed readers return the value only when the node holds that type, with one allowance
// that the shared files need: integers and booleans read as each other (non-zero is true).
// Any other mismatch reads as absent.
class PlistValue {
 public:
  PlistValue() : value_(PlistDictionary{}) {}
  PlistValue(PlistDictionary dictionary) : value_(std::move(dictionary)) {}
  PlistValue(PlistArray array) : value_(std::move(array)) {}
  PlistValue(std::string text) : value_(std::move(text)) {}
  PlistValue(const char* text) : value_(std::string(text)) {}
  PlistValue(std::int64_t number) : value_(number) {}
  PlistValue(int number) : value_(static_cast<std::int64_t>(number)) {}
  PlistValue(double number) : value_(number) {}
  PlistValue(bool flag) : value_(flag) {}
  PlistValue(PlistDate date) : value_(date) {}
  PlistValue(PlistData data) : value_(std::move(data)) {}

  static PlistValue dictionary() { return PlistValue(PlistDictionary{}); }
  static PlistValue array() { return PlistValue(PlistArray{}); }

  PlistType type() const { return static_cast<PlistType>(value_.index()); }
  bool isDictionary() const { return type() == PlistType::Dictionary; }
  bool isArray() const { return type() == PlistType::Array; }

  std::optional<std::string> asString() const;
  std::optional<std::int64_t> asInteger() const;
  std::optional<bool> asBoolean() const;
  // Reals, and integers as reals.
  std::optional<double> asReal() const;
  std::optional<PlistDate> asDate() const;
  const PlistData* asData() const { return std::get_if<PlistData>(&value_); }

  // Dictionary access; on a node of another type, lookups find nothing and changes do nothing.
  const PlistValue* find(std::string_view key) const;
  PlistValue* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Replaces the value of an existing key in place, or appends the key.
  void set(std::string_view key, PlistValue value);
  bool remove(std::string_view key);
  const std::vector<std::pair<std::string, PlistValue>>& entries() const;

  // Typed lookups in a dictionary, absent when the key is missing or the type does not fit.
  std::optional<std::string> stringFor(std::string_view key) const;
  std::optional<std::int64_t> integerFor(std::string_view key) const;
  std::optional<bool> booleanFor(std::string_view key) const;
  std::optional<double> realFor(std::string_view key) const;
  std::optional<PlistDate> dateFor(std::string_view key) const;

  // Array access; on a node of another type, the list is empty and appends do nothing.
  const std::vector<PlistValue>& items() const;
  void append(PlistValue value);
  std::size_t size() const;

  bool operator==(const PlistValue& other) const { return value_ == other.value_; }

 private:
  std::variant<PlistDictionary, PlistArray, std::string, std::int64_t, double, bool, PlistDate, PlistData> value_;
};

}  // namespace platform
