/*
 * Resolves the handset directory a command works on, as an absolute path. It publishes that
 * directory to this process and its children through HUSHWELL_ROOT.
 */
#include "handset/core/RootArgument.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace handset {
namespace {

std::optional<std::string> absolute(const std::string& directory) {
  std::error_code error;
  auto path = std::filesystem::absolute(directory, error);
  if (error) {
    return std::nullopt;
  }
  std::string text = path.lexically_normal().string();
  // lexically_normal keeps a trailing slash, so "/tmp/phone/" becomes "/tmp/phone" only here; a
  // lone "/" is kept.
  while (text.size() > 1 && text.back() == '/') {
    text.pop_back();
  }
  return text;
}

}  // namespace

std::optional<std::string> handsetDirectoryArgument(const std::vector<std::string>& arguments, std::size_t index) {
  if (index < arguments.size()) {
    // An empty DIR argument gives none rather than falling back to HUSHWELL_ROOT.
    return arguments[index].empty() ? std::nullopt : absolute(arguments[index]);
  }
  const char* root = std::getenv("HUSHWELL_ROOT");
  if (root == nullptr || *root == '\0') {
    return std::nullopt;
  }
  return absolute(root);
}

bool selectHandsetRoot(const std::string& directory) { return ::setenv("HUSHWELL_ROOT", directory.c_str(), 1) == 0; }

}  // namespace handset
