/*
 * Turns what the terminal library reports for one key into a KeyPress. Function-key codes go
 * through functionKey. Other codes are first matched against the editing keys and otherwise sent
 * out as one UTF-8 character. Codes that mean nothing here give no key, and the resize report
 * comes back through isResize instead of a key.
 */
#include "platform/ui/TerminalKeys.h"

#include <curses.h>

namespace ui {
namespace {

constexpr unsigned EscapeCode = 27;
constexpr unsigned DeleteCode = 127;
constexpr unsigned ControlU = 21;

// Encodes one code point in 1 to 4 bytes. For example, U+00E9 is below 0x800, so it becomes
// 0xC0|(0xE9>>6) = 0xC3 followed by 0x80|(0xE9&0x3F) = 0xA9. translateKey calls it only after it
// has rejected surrogates and values above 0x10FFFF.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::optional<KeyPress> functionKey(unsigned code, bool& isResize) {
  using Kind = KeyPress::Kind;
  switch (code) {
    case KEY_UP:
      return KeyPress::of(Kind::Up);
    case KEY_DOWN:
      return KeyPress::of(Kind::Down);
    case KEY_LEFT:
      return KeyPress::of(Kind::Left);
    case KEY_RIGHT:
      return KeyPress::of(Kind::Right);
    case KEY_PPAGE:
      return KeyPress::of(Kind::PageUp);
    case KEY_NPAGE:
      return KeyPress::of(Kind::PageDown);
    case KEY_HOME:
      return KeyPress::of(Kind::Home);
    case KEY_END:
      return KeyPress::of(Kind::End);
    case KEY_ENTER:
      return KeyPress::of(Kind::Enter);
    case KEY_BTAB:
      return KeyPress::of(Kind::BackTab);
    // Both the backspace key and the delete-character key erase backward.
    case KEY_BACKSPACE:
    case KEY_DC:
      return KeyPress::of(Kind::Backspace);
    case KEY_RESIZE:
      isResize = true;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<KeyPress> translateKey(TerminalInput input, bool& isResize) {
  // Cleared first, so a caller that reuses its flag never keeps a resize from an earlier key.
  isResize = false;
  if (input.isFunctionKey) {
    return functionKey(input.code, isResize);
  }
  using Kind = KeyPress::Kind;
  switch (input.code) {
    // Either line-ending byte counts as Enter.
    case '\n':
    case '\r':
      return KeyPress::of(Kind::Enter);
    case '\t':
      return KeyPress::of(Kind::Tab);
    case EscapeCode:
      return KeyPress::of(Kind::Escape);
    case DeleteCode:
    case '\b':
      return KeyPress::of(Kind::Backspace);
    case ControlU:
      return KeyPress::of(Kind::ClearLine);
    default:
      break;
  }
  // Drops C0 controls, the C1 range 0x80 to 0x9F, values beyond Unicode and surrogate halves.
  // Control codes with a meaning, such as Escape and Tab, were already matched above. For example,
  // 0x01 gives no key.
  if (input.code < 0x20 || (input.code >= 0x80 && input.code < 0xA0) || input.code > 0x10FFFF ||
      (input.code >= 0xD800 && input.code <= 0xDFFF)) {
    return std::nullopt;
  }
  return KeyPress::character(utf8(static_cast<char32_t>(input.code)));
}

}  // namespace ui
