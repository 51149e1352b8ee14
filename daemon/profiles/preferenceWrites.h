#pragma once

#include <optional>
#include <string>

#include "platform/PlistValue.h"

// Writing one key of a system preference file, and the decision whether to write it.

// Sets key in the file dictionary, replaces the file with it (owned by the handset user) and
// tells the system that the key changed in the domain.
void WriteToFileAndNotify(platform::PlistValue& fileDictionary, const std::string& key,
                          const platform::PlistValue& value, const std::string& path, const std::string& domain);

// Each writes the new collection's value for key unless the expected collection shows that the
// user changed the setting by hand since that profile was applied, or the new collection does
// not govern the key.
void ApplyWriteAndNotifyForBoolValue(const platform::PlistValue& newCollection,
                                     const platform::PlistValue* expectedCollection, const std::string& key,
                                     const std::string& path, const std::string& domain,
                                     platform::PlistValue& fileDictionary);
void ApplyWriteAndNotifyForIntValue(const platform::PlistValue& newCollection,
                                    const platform::PlistValue* expectedCollection, const std::string& key,
                                    const std::string& path, const std::string& domain,
                                    platform::PlistValue& fileDictionary);
void ApplyWriteAndNotifyForStringValue(const platform::PlistValue& newCollection,
                                       const platform::PlistValue* expectedCollection, const std::string& key,
                                       const std::string& path, const std::string& domain,
                                       platform::PlistValue& fileDictionary);
