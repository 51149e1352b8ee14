/*
 * Joins handset paths onto a host root taken from HUSHWELL_ROOT, with "/" as the fallback.
 * Trailing slashes are trimmed from the root so that a join never doubles them.
 */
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

std::string handsetPath(std::string_view path) { return handsetPathUnder(handsetRoot(), path); }

std::string handsetPathUnder(std::string_view root, std::string_view path) {
  std::string base(root);
  while (base.size() > 1 && base.back() == '/') {
    base.pop_back();
  }
  // A root of "/" leaves the path unchanged. A relative path gets a separator: root "/tmp/phone"
  // with "a" gives "/tmp/phone/a".
  if (base.empty() || base == "/") {
    return std::string(path);
  }
  if (path.empty() || path.front() != '/') {
    return base + "/" + std::string(path);
  }
  return base + std::string(path);
}

}  // namespace platform
