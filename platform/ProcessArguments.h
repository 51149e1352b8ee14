#pragma once

#include <string>
#include <vector>

// What a program started with exec or posix_spawn is given.
namespace platform {

// The NUL-terminated array of pointers that exec takes, pointing into texts, which must outlive it.
std::vector<char*> execPointers(std::vector<std::string>& texts);

// This process's environment with the "NAME=value" entries replacing any of the same name, and
// without the names in unset.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries,
                                         const std::vector<std::string>& unset = {});

}  // namespace platform
