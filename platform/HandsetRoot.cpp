#include "platform/HandsetRoot.h"

#include <cstdlib>

namespace platform {

std::string handsetRoot() {
  const char* root = std::getenv("HUSHWELL_ROOT");
  if (root == nullptr || *root == '\0') {
    return "/";
  }
  std::string result = root;
  while (result.size() > 1 && result.back() == '/') {
    result.pop_back();
  }
  return result;
}

std::string handsetPath(std::string_view path) {
  std::string root = handsetRoot();
  if (root == "/") {
    return std::string(path);
  }
  if (path.empty() || path.front() != '/') {
    return root + "/" + std::string(path);
  }
  return root + std::string(path);
}

}  // namespace platform
