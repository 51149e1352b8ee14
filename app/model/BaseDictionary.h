#pragma once

#include <optional>
#include <string>

#include "platform/PlistValue.h"

// A record of the app: a string-keyed dictionary of property-list values with typed getters and
// setters. The screens' rows read and write values by key through a record without knowing its
// kind; each kind decides what a stored change means (which file is written, who is told).
class BaseDictionary {
 public:
  virtual ~BaseDictionary() = default;

  // Posts a system-wide notification, without payload, through the app's outlets.
  static void PostInterProcessNotification(const std::string& name);

  // The record starts with an empty dictionary.
  BaseDictionary& initDict();

  // A boolean and an integer read as each other (true is 1, any other integer than 0 is true).
  virtual bool GetBoolValue(const std::string& key);
  virtual void SetBoolValue(const std::string& key, bool value);
  virtual int GetIntegerValue(const std::string& key);
  virtual void SetIntegerValue(const std::string& key, int value);
  // Storing none removes the key.
  virtual void SetValue(const std::string& key, std::optional<platform::PlistValue> value);
  std::optional<platform::PlistValue> GetValue(const std::string& key) const;
  // "" when absent or not a string.
  std::string GetStringValue(const std::string& key) const;
  // None when absent or not an array.
  std::optional<platform::PlistValue> GetArray(const std::string& key) const;
  // Called after a stored change that the record announces; the base announces nothing.
  virtual void PostMyNotification(const std::string& key);

 protected:
  // Stores into dict, making an empty dictionary first when there is none.
  void store(const std::string& key, std::optional<platform::PlistValue> value);

  // None, or a dictionary.
  std::optional<platform::PlistValue> dict;
};

// Whether two texts are equal when ASCII letters are compared without regard to case, as names
// of profiles, settings keys and notification names are compared.
bool isSameTextIgnoringCase(const std::string& first, const std::string& second);
