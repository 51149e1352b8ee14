#pragma once

#include <string>
#include <string_view>

namespace ui {

// A key as the front ends deliver it, whatever terminal it came from.
struct KeyPress {
  enum class Kind {
    Character,  // text holds the typed character (UTF-8)
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Enter,
    Tab,
    BackTab,
    Escape,
    Backspace,
    ClearLine,
  };

  Kind kind = Kind::Character;
  std::string text;

  static KeyPress of(Kind kind) { return {kind, {}}; }
  static KeyPress character(std::string_view typed) { return {Kind::Character, std::string(typed)}; }
  bool isCharacter(std::string_view typed) const { return kind == Kind::Character && text == typed; }
};

}  // namespace ui
