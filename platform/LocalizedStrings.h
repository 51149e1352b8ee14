#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// A strings table: translations by key. A key with no translation reads as itself.
//
// The file is a property list whose root is a dictionary of strings, or the classic text form:
//   /* comment */  "key" = "value";   // comment
// with the escapes \" \\ \n \t in the quoted texts.
class LocalizedStrings {
 public:
  LocalizedStrings() = default;
  // None when the file is missing or is not a strings table in either form.
  static std::optional<LocalizedStrings> fromFile(const std::string& path);
  static std::optional<LocalizedStrings> fromText(std::string_view text);

  std::string lookup(std::string_view key) const;
  std::size_t size() const { return translations_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> translations_;
};

// The application bundle's directory (a file system path; resolve a handset path with
// platform::handsetPath first). Its table is "en.lproj/Localizable.strings", else
// "English.lproj/Localizable.strings", read on the first lookup after the bundle is set.
void setMainBundlePath(std::string path);
const std::string& mainBundlePath();

// The translation of key in the main bundle's table; the key itself when there is none.
std::string localizedString(std::string_view key);

}  // namespace ui
