/*
 * Holds the one ScreenRows the screens set; GetScreenRows returns null until then.
 */
#include "app/model/ScreenRows.h"

namespace {

std::unique_ptr<ScreenRows>& current() {
  static auto* rows = new std::unique_ptr<ScreenRows>;
  return *rows;
}

}  // namespace

void SetScreenRows(std::unique_ptr<ScreenRows> rows) { current() = std::move(rows); }

ScreenRows* GetScreenRows() { return current().get(); }
