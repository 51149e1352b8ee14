/*
 * Turns picture files into Image values, but only for readable regular files. Also picks the glyph
 * the terminal draws for each picture, from one process-wide table keyed by the last part of its
 * path.
 */
#include "platform/ui/Image.h"

#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ui {
namespace {

std::map<std::string, std::pair<std::string, std::string>, std::less<>>& glyphsByFileName() {
  // One table is shared by every Image and created on first use; its std::less<> comparator is
  // transparent.
  static std::map<std::string, std::pair<std::string, std::string>, std::less<>> glyphs;
  return glyphs;
}

}  // namespace

std::shared_ptr<Image> Image::imageWithContentsOfFile(const std::string& path) {
  struct stat status {};
  // An empty path, a missing file, a directory or an unreadable file all give nullptr.
  if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      ::access(path.c_str(), R_OK) != 0) {
    return nullptr;
  }
  return std::make_shared<Image>(path);
}

void Image::setGlyphForFileName(std::string fileName, std::string glyph, std::string asciiGlyph) {
  // A later call for the same name replaces the earlier pair.
  glyphsByFileName()[std::move(fileName)] = {std::move(glyph), std::move(asciiGlyph)};
}

std::string Image::fileName() const {
  std::size_t slash = path_.rfind('/');
  // For example, "/a/b/icon.png" gives "icon.png", and a path with no slash is its own name.
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string Image::glyph(bool isAscii) const {
  const auto& glyphs = glyphsByFileName();
  auto found = glyphs.find(fileName());
  if (found == glyphs.end()) {
    return isAscii ? "#" : "\u25A3";
  }
  return isAscii ? found->second.second : found->second.first;
}

}  // namespace ui
