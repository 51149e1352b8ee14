#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ui {

// A picture file. The terminal shows a picture as a glyph chosen by the file's name (see
// setGlyphForFileName); the picture's bytes are never decoded.
class Image {
 public:
  // The picture at a file system path (resolve handset paths with platform::handsetPath first);
  // nullptr when there is no readable regular file there.
  static std::shared_ptr<Image> imageWithContentsOfFile(const std::string& path);

  // The glyph shown for pictures whose file name (the last part of the path) is fileName, in a
  // UTF-8 terminal and in a plain ASCII one. Pictures with no glyph of their own show a square.
  static void setGlyphForFileName(std::string fileName, std::string glyph, std::string asciiGlyph);

  explicit Image(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  std::string fileName() const;
  std::string glyph(bool isAscii) const;

 private:
  std::string path_;
};

}  // namespace ui
