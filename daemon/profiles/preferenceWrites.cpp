#include "daemon/profiles/preferenceWrites.h"

#include <strings.h>

#include "daemon/runtime/DaemonOutlets.h"
#include "daemon/runtime/ValueDescription.h"
#include "daemon/runtime/logger.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"

using platform::PlistType;
using platform::PlistValue;

namespace {

// The handset user, who owns the system's preference files.
constexpr platform::FileOwner MobileUser{501, 501};

// A value of another type than the key's kind reads as absent: it is neither compared as
// something else nor written into a system file.
const PlistValue* valueOfType(const PlistValue* dictionary, const std::string& key, PlistType type) {
  if (dictionary == nullptr) {
    return nullptr;
  }
  const PlistValue* value = dictionary->find(key);
  return value != nullptr && value->type() == type ? value : nullptr;
}

template <typename Changed>
void applyOneKey(PlistType type, Changed changedByHand, const PlistValue& newCollection,
                 const PlistValue* expectedCollection, const std::string& key, const std::string& path,
                 const std::string& domain, PlistValue& fileDictionary) {
  if (expectedCollection != nullptr) {
    const PlistValue* current = valueOfType(&fileDictionary, key, type);
    const PlistValue* expected = valueOfType(expectedCollection, key, type);
    if (changedByHand(expected, current)) {
      return;
    }
  }
  const PlistValue* value = valueOfType(&newCollection, key, type);
  if (value == nullptr) {
    return;
  }
  WriteToFileAndNotify(fileDictionary, key, *value, path, domain);
}

}  // namespace

void WriteToFileAndNotify(PlistValue& fileDictionary, const std::string& key, const PlistValue& value,
                          const std::string& path, const std::string& domain) {
  logger::Log("writing into " + path + ", for key " + key + ", value " + DescribeValue(value), logger::Info);
  fileDictionary.set(key, value);
  std::string file = platform::handsetPath(path);
  // The system's file is written back in the format it has, so that every other key it holds
  // comes back exactly as it was.
  auto format = platform::plistFormatOf(file, platform::LinkPolicy::Refuse).value_or(platform::PlistFormat::Xml);
  // The owner is given on the new file's descriptor before it takes the system file's place,
  // so ownership never reaches a file the daemon did not just create.
  (void)platform::writePlistAtomically(file, fileDictionary, MobileUser, format);
  SendAppPreferencesChanged(domain, key);
}

void ApplyWriteAndNotifyForBoolValue(const PlistValue& newCollection, const PlistValue* expectedCollection,
                                     const std::string& key, const std::string& path, const std::string& domain,
                                     PlistValue& fileDictionary) {
  auto changed = [](const PlistValue* expected, const PlistValue* current) {
    bool expectedFlag = expected != nullptr && *expected->asBoolean();
    bool currentFlag = current != nullptr && *current->asBoolean();
    return expectedFlag != currentFlag;
  };
  applyOneKey(PlistType::Boolean, changed, newCollection, expectedCollection, key, path, domain, fileDictionary);
}

void ApplyWriteAndNotifyForIntValue(const PlistValue& newCollection, const PlistValue* expectedCollection,
                                    const std::string& key, const std::string& path, const std::string& domain,
                                    PlistValue& fileDictionary) {
  auto changed = [](const PlistValue* expected, const PlistValue* current) {
    std::int64_t expectedNumber = expected != nullptr ? *expected->asInteger() : 0;
    std::int64_t currentNumber = current != nullptr ? *current->asInteger() : 0;
    return expectedNumber != currentNumber;
  };
  applyOneKey(PlistType::Integer, changed, newCollection, expectedCollection, key, path, domain, fileDictionary);
}

void ApplyWriteAndNotifyForStringValue(const PlistValue& newCollection, const PlistValue* expectedCollection,
                                       const std::string& key, const std::string& path, const std::string& domain,
                                       PlistValue& fileDictionary) {
  // Strings are compared only when both are present, and without regard to case.
  auto changed = [](const PlistValue* expected, const PlistValue* current) {
    if (expected == nullptr || current == nullptr) {
      return false;
    }
    return ::strcasecmp(expected->asString()->c_str(), current->asString()->c_str()) != 0;
  };
  applyOneKey(PlistType::String, changed, newCollection, expectedCollection, key, path, domain, fileDictionary);
}
