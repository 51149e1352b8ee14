/*
 * Loads strings tables in either property list or quoted text form and answers lookups, with one
 * lazily loaded table for the main bundle kept in a function-local static. fromText tries the
 * plist parser first and falls back to the text parser only when that fails. setMainBundlePath
 * clears the cached table, and localizedString loads it on the next call, trying two table
 * locations in order.
 */
#include "platform/LocalizedStrings.h"

#include "platform/FileSystem.h"
#include "platform/PlistCodec.h"

namespace ui {
namespace {

// Reads the classic text form. Gives false at the first thing that is not a comment, blank or
// "key" = "value"; entry, so that a file in some other format is not half read.
class StringsTextParser {
 public:
  explicit StringsTextParser(std::string_view text) : text_(text) {}

  // A later duplicate key overwrites the earlier one. Empty text succeeds with nothing added.
  bool parse(std::map<std::string, std::string, std::less<>>& into) {
    while (skipBlanksAndComments()) {
      std::string key;
      std::string value;
      if (!quoted(key) || !skipBlanksAndComments() || !expect('=') || !skipBlanksAndComments() || !quoted(value) ||
          !skipBlanksAndComments() || !expect(';')) {
        return false;
      }
      into[std::move(key)] = std::move(value);
    }
    // False when the loop stopped at an unclosed comment rather than at the end of the text.
    return isAtEnd_;
  }

 private:
  // Gives true when more text follows, false at the end or at an unclosed comment.
  bool skipBlanksAndComments() {
    while (at_ < text_.size()) {
      char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++at_;
      } else if (text_.substr(at_, 2) == "/*") {
        std::size_t end = text_.find("*/", at_ + 2);
        if (end == std::string_view::npos) {
          return false;
        }
        at_ = end + 2;
      } else if (text_.substr(at_, 2) == "//") {
        // A line comment that runs to the end of the text ends parsing cleanly.
        std::size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else {
        return true;
      }
    }
    isAtEnd_ = true;
    return false;
  }

  bool expect(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool quoted(std::string& out) {
    if (!expect('"')) {
      return false;
    }
    while (at_ < text_.size()) {
      char c = text_[at_++];
      if (c == '"') {
        return true;
      }
      if (c == '\\' && at_ < text_.size()) {
        char escaped = text_[at_++];
        out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
      } else {
        out += c;
      }
    }
    return false;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  bool isAtEnd_ = false;
};

// isLoaded tells "not tried yet" apart from "tried and found nothing", so a missing table is not
// read again on every lookup.
struct MainBundle {
  std::string path;
  std::optional<LocalizedStrings> table;
  bool isLoaded = false;
};

MainBundle& mainBundle() {
  static MainBundle bundle;
  return bundle;
}

}  // namespace

std::optional<LocalizedStrings> LocalizedStrings::fromText(std::string_view text) {
  // Strips a leading three-byte mark before either parser sees the text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  }
  LocalizedStrings strings;
  if (auto plist = platform::parsePlist(text)) {
    // A plist whose root is not a dictionary is refused outright rather than tried as text. Values
    // that are not strings are skipped.
    if (!plist->isDictionary()) {
      return std::nullopt;
    }
    for (const auto& [key, value] : plist->entries()) {
      if (auto translation = value.asString()) {
        strings.translations_[key] = *translation;
      }
    }
    return strings;
  }
  if (!StringsTextParser(text).parse(strings.translations_)) {
    return std::nullopt;
  }
  return strings;
}

std::optional<LocalizedStrings> LocalizedStrings::fromFile(const std::string& path) {
  // 16u << 20 caps the read at 16 MiB.
  auto text = platform::readFile(path, platform::LinkPolicy::Follow, 16u << 20);
  if (!text) {
    return std::nullopt;
  }
  return fromText(*text);
}

std::string LocalizedStrings::lookup(std::string_view key) const {
  auto found = translations_.find(key);
  return found == translations_.end() ? std::string(key) : found->second;
}

void setMainBundlePath(std::string path) {
  MainBundle& bundle = mainBundle();
  bundle.path = std::move(path);
  bundle.table.reset();
  bundle.isLoaded = false;
}

const std::string& mainBundlePath() { return mainBundle().path; }

std::string localizedString(std::string_view key) {
  MainBundle& bundle = mainBundle();
  if (!bundle.isLoaded) {
    // Set before loading, so a failed load is not retried until setMainBundlePath runs again.
    bundle.isLoaded = true;
    if (!bundle.path.empty()) {
      for (const char* table : {"/en.lproj/Localizable.strings", "/English.lproj/Localizable.strings"}) {
        // A table that cannot be read or parsed falls through to the next location. An empty path
        // loads nothing, and every key then reads as itself.
        bundle.table = LocalizedStrings::fromFile(bundle.path + table);
        if (bundle.table) {
          break;
        }
      }
    }
  }
  return bundle.table ? bundle.table->lookup(key) : std::string(key);
}

}  // namespace ui
