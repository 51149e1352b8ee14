#include "platform/PlistXmlNesting.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

enum class Container { Dictionary, Array };

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// A name ends where the library's ends, or earlier: ending it early can only make the pass see a
// container the library does not, never miss one.
bool endsName(char c) { return isBlank(c) || c == '/' || c == '>' || c == '<'; }

std::optional<Container> containerNamed(std::string_view name) {
  if (name == "dict") {
    return Container::Dictionary;
  }
  if (name == "array") {
    return Container::Array;
  }
  return std::nullopt;
}

// The pass keeps the kinds of the open containers, so that a closing tag pairs with the one the
// library pairs it with. Wherever the two readings could part, the pass refuses the text: seeing
// fewer containers than the library builds would let the library's recursion run unbounded.
class NestingScan {
 public:
  NestingScan(std::string_view xml, int maxNesting) : xml_(xml), maxNesting_(maxNesting) {
    open_.reserve(static_cast<std::size_t>(std::max(maxNesting, 0)));
  }

  std::optional<int> run() {
    // XML holds no NUL character, and the library reads names as C strings, which a NUL ends:
    // "<array\0>" would open an array it builds and the pass does not count.
    if (xml_.find('\0') != std::string_view::npos) {
      return std::nullopt;
    }
    while ((at_ = xml_.find('<', at_)) != std::string_view::npos) {
      if (!markup()) {
        return std::nullopt;
      }
    }
    return deepest_;
  }

 private:
  bool startsWith(std::string_view prefix) const { return xml_.substr(at_).starts_with(prefix); }

  // Moves past the first `end` at or after `from`.
  bool skipPast(std::size_t from, std::string_view end) {
    std::size_t found = xml_.find(end, std::min(from, xml_.size()));
    if (found == std::string_view::npos) {
      return false;
    }
    at_ = found + end.size();
    return true;
  }

  // Moves past a double-quoted text starting at at_; a '<' inside is refused.
  bool skipQuoted() {
    std::size_t close = xml_.find('"', at_ + 1);
    if (close == std::string_view::npos || xml_.substr(at_, close - at_).find('<') != std::string_view::npos) {
      return false;
    }
    at_ = close + 1;
    return true;
  }

  std::string_view nameFrom(std::size_t from) {
    std::size_t end = from;
    while (end < xml_.size() && !endsName(xml_[end])) {
      ++end;
    }
    at_ = end;
    return xml_.substr(from, end - from);
  }

  // One piece of markup starting with the '<' at at_.
  bool markup() {
    if (startsWith("<!--")) {
      return skipPast(at_ + 4, "-->");
    }
    if (startsWith("<![CDATA[")) {
      return skipPast(at_ + 9, "]]>");
    }
    if (startsWith("<?")) {
      return skipPast(at_ + 2, "?>");
    }
    if (startsWith("<!DOCTYPE")) {
      at_ += 9;
      return documentType();
    }
    if (startsWith("<!")) {
      return false;
    }
    if (startsWith("</")) {
      return closingTag();
    }
    return openingTag();
  }

  // The library ends the declaration at the first '>' outside double quotes, or, after a '[',
  // at the next ']' outside double quotes, which only blanks and a '>' may follow. Anything it
  // might read otherwise (a second '[' or a '<' outside the brackets) is refused.
  bool documentType() {
    bool isInSubset = false;
    for (; at_ < xml_.size(); ++at_) {
      char c = xml_[at_];
      if (c == '"') {
        if (!skipQuoted()) {
          return false;
        }
        --at_;
      } else if (c == '[') {
        if (isInSubset) {
          return false;
        }
        isInSubset = true;
      } else if (c == ']' && isInSubset) {
        ++at_;
        while (at_ < xml_.size() && isBlank(xml_[at_])) {
          ++at_;
        }
        return at_ < xml_.size() && xml_[at_++] == '>';
      } else if (c == '<' && !isInSubset) {
        return false;
      } else if (c == '>' && !isInSubset) {
        ++at_;
        return true;
      }
    }
    return false;
  }

  // Only "</name>" with blanks before the '>' is followed. A closing tag of the container that is
  // not the innermost one makes the library give up, so the pass does too; one after the top
  // container has closed is past what the library reads.
  bool closingTag() {
    auto kind = containerNamed(nameFrom(at_ + 2));
    while (at_ < xml_.size() && isBlank(xml_[at_])) {
      ++at_;
    }
    if (at_ >= xml_.size() || xml_[at_] != '>') {
      return false;
    }
    ++at_;
    if (kind && !open_.empty()) {
      if (open_.back() != *kind) {
        return false;
      }
      open_.pop_back();
    }
    return true;
  }

  // A tag ends at the first '>' outside double quotes; it is empty when a '/' stands just before.
  bool openingTag() {
    auto kind = containerNamed(nameFrom(at_ + 1));
    while (at_ < xml_.size() && xml_[at_] != '>') {
      if (xml_[at_] == '<') {
        return false;
      }
      if (xml_[at_] == '"') {
        if (!skipQuoted()) {
          return false;
        }
      } else {
        ++at_;
      }
    }
    if (at_ >= xml_.size()) {
      return false;
    }
    bool isEmpty = xml_[at_ - 1] == '/';
    ++at_;
    if (!kind) {
      return true;
    }
    int nesting = static_cast<int>(open_.size()) + 1;
    if (nesting > maxNesting_) {
      return false;
    }
    deepest_ = std::max(deepest_, nesting);
    if (!isEmpty) {
      open_.push_back(*kind);
    }
    return true;
  }

  std::string_view xml_;
  int maxNesting_;
  std::size_t at_ = 0;
  std::vector<Container> open_;
  int deepest_ = 0;
};

}  // namespace

std::optional<int> deepestXmlNesting(std::string_view xml, int maxNesting) {
  return NestingScan(xml, maxNesting).run();
}

}  // namespace platform
