#pragma once

#include <optional>

#include "platform/ui/KeyPress.h"

namespace ui {

// What the terminal reported for one key, without the terminal library's types: a character
// (isFunctionKey false) or one of its function-key codes.
struct TerminalInput {
  bool isFunctionKey = false;
  unsigned code = 0;
};

// The key the person pressed; none for keys that mean nothing here. isResize is set for the
// terminal's "window changed size" report.
std::optional<KeyPress> translateKey(TerminalInput input, bool& isResize);

}  // namespace ui
