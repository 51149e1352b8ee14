/*
 * Builds what a program started with exec or posix_spawn receives: execPointers turns strings into
 * the NUL-terminated pointer array exec takes, and environmentWith copies this process's
 * environment, dropping the given names and the names of the new entries, then appends the new
 * entries.
 */
#include "platform/ProcessArguments.h"

#include <algorithm>

extern char** environ;

namespace platform {
namespace {

// The text before the first '='; an entry without '=' is all name.
std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

// The pointers stay valid only while no string in texts is changed in size or destroyed.
std::vector<char*> execPointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& entries,
                                         const std::vector<std::string>& unset) {
  std::vector<std::string> names = unset;
  for (const std::string& entry : entries) {
    names.push_back(nameOf(entry));
  }
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // Inherited entries keep their order; the new ones follow, so two with the same name are both
    // kept.
    if (std::find(names.begin(), names.end(), nameOf(*entry)) == names.end()) {
      environment.emplace_back(*entry);
    }
  }
  environment.insert(environment.end(), entries.begin(), entries.end());
  return environment;
}

}  // namespace platform
