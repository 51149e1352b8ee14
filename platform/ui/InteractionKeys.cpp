/*
 * Handles the keys that reach the top screen when no alert or text field takes them. These move
 * among table rows or scroll their lines, press bar buttons, step the date picker, cycle focus
 * zones with Tab, go back and quit. Each handler works on the FocusState that focus() returns,
 * repaired before each use. A handler reports false when its key did nothing, so handleKey can
 * offer the key to handleScreenKey. Pressing a bar button always returns the focus to the rows
 * before acting.
 */
#include <algorithm>

#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

// The keys of the screen itself: rows, bar buttons, the picker, going back and quitting.
namespace ui {
namespace {

// Rows moved by PageUp and PageDown.
constexpr int PageRows = 10;
// Far beyond any table's length, so the clamp in moveRow turns Home and End into the first or last
// row.
constexpr int AllRows = 1 << 30;

// Only a Cancel system item on the left counts; goBack presses it before trying to pop.
bool isCancelButton(const BarButton& button) {
  return button.kind == BarButton::Kind::Left && button.item != nullptr &&
         button.item->isSystemItem(BarButtonSystemItem::Cancel);
}

}  // namespace

bool Interaction::moveRow(const ScreenParts& parts, int delta) {
  FocusState& state = focus();
  if (parts.table == nullptr) {
    return false;
  }
  // A table of headers only (credits) has no row to take the focus: the keys scroll its lines.
  if (!state.row) {
    return scrollLines(delta);
  }
  // A text longer than its row is read first: the keys scroll it, and move on at its end.
  if (TableViewCell* cell = focusedCell()) {
    if (auto* text = cell->firstVisible<TextView>(); text != nullptr && text->scrollByLines(delta)) {
      return true;
    }
  }
  // For example, with rows A, B, C and focus on B, PageDown aims at index 11 and stops at C. Down
  // on C leaves the target equal to the index and reports false. A focused row missing from the
  // list counts as the first.
  std::vector<IndexPath> rows = parts.table->indexPathsForAllRows();
  auto current = std::find(rows.begin(), rows.end(), *state.row);
  int index = current == rows.end() ? 0 : static_cast<int>(current - rows.begin());
  int target = std::clamp(index + delta, 0, static_cast<int>(rows.size()) - 1);
  if (target == index) {
    return false;
  }
  state.row = rows[static_cast<std::size_t>(target)];
  return true;
}

bool Interaction::scrollLines(int delta) {
  FocusState& state = focus();
  // Before the first draw the length is unknown; the drawing then keeps the scroll within it.
  int limit = state.scrollLimit >= 0 ? state.scrollLimit : std::max(0, state.scrollTop + delta);
  int target = std::clamp(state.scrollTop + delta, 0, limit);
  if (target == state.scrollTop) {
    return false;
  }
  state.scrollTop = target;
  return true;
}

bool Interaction::activateRow(const ScreenParts& parts, bool isSpace) {
  FocusState& state = focus();
  TableViewCell* cell = focusedCell();
  if (cell == nullptr || parts.table == nullptr || !state.row) {
    return false;
  }
  // A row with a switch flips it; Enter opens a row that also leads to a further screen.
  if (auto* toggle = cell->firstVisible<Switch>()) {
    if (isSpace || cell->accessoryType() != AccessoryType::DisclosureIndicator) {
      toggle->toggle();
      return true;
    }
  }
  parts.table->tapRowAtIndexPath(*state.row);
  return true;
}

bool Interaction::goBack(const ScreenParts& parts) {
  // A left Cancel bar button is pressed before any pop is tried. A pop reports true only when the
  // navigation controller hands back a screen.
  for (const BarButton& button : parts.barButtons) {
    if (isCancelButton(button)) {
      pressBarButton(button, parts);
      return true;
    }
  }
  if (parts.canGoBack && parts.navigation != nullptr) {
    return parts.navigation->popViewControllerAnimated(Animated::Yes) != nullptr;
  }
  return false;
}

void Interaction::pressBarButton(const BarButton& button, const ScreenParts& parts) {
  // The zone goes back to Table before the press, so this screen's entry has its focus on the rows
  // when the screen is shown again.
  focus().zone = FocusZone::Table;
  if (button.kind == BarButton::Kind::Back) {
    if (parts.navigation != nullptr) {
      (void)parts.navigation->popViewControllerAnimated(Animated::Yes);
    }
  } else if (button.item != nullptr) {
    button.item->tap();
  }
}

void Interaction::nextZone(const ScreenParts& parts, int direction) {
  FocusState& state = focus();
  std::vector<FocusZone> zones;
  // The table is a zone when it has a focusable row, or when it has no row but its lines scroll
  // (scrollLimit above 0, known only after a draw).
  if (state.row || (parts.table != nullptr && state.scrollLimit > 0)) {
    zones.push_back(FocusZone::Table);
  }
  if (!parts.barButtons.empty()) {
    zones.push_back(FocusZone::Bar);
  }
  if (parts.picker != nullptr) {
    zones.push_back(FocusZone::Picker);
  }
  auto current = std::find(zones.begin(), zones.end(), state.zone);
  if (zones.empty() || current == zones.end()) {
    return;
  }
  int count = static_cast<int>(zones.size());
  int index = static_cast<int>(current - zones.begin());
  // Wraps both ways. For example, with zones Table, Bar, Picker and focus on Table, direction -1
  // gives ((0 - 1) % 3 + 3) % 3 = 2, which is Picker. A zone not in the list leaves the focus
  // unchanged.
  state.zone = zones[static_cast<std::size_t>(((index + direction) % count + count) % count)];
}

bool Interaction::handleTableKey(const KeyPress& key, const ScreenParts& parts) {
  using Kind = KeyPress::Kind;
  switch (key.kind) {
    case Kind::Up:
      return moveRow(parts, -1);
    case Kind::Down:
      return moveRow(parts, 1);
    case Kind::PageUp:
      return moveRow(parts, -PageRows);
    case Kind::PageDown:
      return moveRow(parts, PageRows);
    case Kind::Home:
      return moveRow(parts, -AllRows);
    case Kind::End:
      return moveRow(parts, AllRows);
    case Kind::Enter:
      return activateRow(parts, false);
    case Kind::Left:
      // Left backs out of the screen like Escape, while Right opens what the row leads to.
      return goBack(parts);
    case Kind::Right: {
      TableViewCell* cell = focusedCell();
      if (cell == nullptr) {
        return false;
      }
      // A detail disclosure button taps the accessory, not the row. A row with a disclosure
      // indicator opens as Enter would open it, and any other row declines Right.
      if (cell->accessoryType() == AccessoryType::DetailDisclosureButton) {
        parts.table->tapAccessoryAtIndexPath(*focus().row);
        return true;
      }
      return cell->accessoryType() == AccessoryType::DisclosureIndicator && activateRow(parts, false);
    }
    case Kind::Character:
      if (key.text == " ") {
        return activateRow(parts, true);
      }
      // k and j work as Up and Down.
      if (key.text == "k") {
        return moveRow(parts, -1);
      }
      if (key.text == "j") {
        return moveRow(parts, 1);
      }
      return false;
    default:
      return false;
  }
}

bool Interaction::handleBarKey(const KeyPress& key, const ScreenParts& parts) {
  FocusState& state = focus();
  // last is -1 with no bar buttons; the range check before pressing then skips the press, while
  // Enter is still reported as handled.
  int last = static_cast<int>(parts.barButtons.size()) - 1;
  switch (key.kind) {
    case KeyPress::Kind::Left:
      state.barIndex = std::max(0, state.barIndex - 1);
      return true;
    case KeyPress::Kind::Right:
      state.barIndex = std::min(last, state.barIndex + 1);
      return true;
    case KeyPress::Kind::Up:
    case KeyPress::Kind::Down:
      // Up or Down returns the focus to the rows without moving it.
      state.zone = FocusZone::Table;
      return true;
    case KeyPress::Kind::Enter:
      break;
    default:
      if (!key.isCharacter(" ")) {
        return false;
      }
  }
  if (state.barIndex >= 0 && state.barIndex <= last) {
    pressBarButton(parts.barButtons[static_cast<std::size_t>(state.barIndex)], parts);
  }
  return true;
}

bool Interaction::handlePickerKey(const KeyPress& key, const ScreenParts& parts) {
  FocusState& state = focus();
  std::vector<DatePicker::Field> fields = parts.picker->fields();
  // pickerField lies within the field list because focus() clamped it to this picker's count. This
  // handler runs only in the Picker zone, which focus() keeps only while a picker is shown.
  DatePicker::Field field = fields[static_cast<std::size_t>(state.pickerField)];
  using Kind = KeyPress::Kind;
  if (key.kind == Kind::Up || key.isCharacter("+") || key.isCharacter("k")) {
    // Up, "+" and "k" step the focused field forward one entry; Down, "-" and "j" step it back.
    parts.picker->step(field, 1);
  } else if (key.kind == Kind::Down || key.isCharacter("-") || key.isCharacter("j")) {
    parts.picker->step(field, -1);
  } else if (key.kind == Kind::Left) {
    state.pickerField = std::max(0, state.pickerField - 1);
  } else if (key.kind == Kind::Right) {
    state.pickerField = std::min(static_cast<int>(fields.size()) - 1, state.pickerField + 1);
  } else if (key.kind == Kind::Enter) {
    // Enter leaves the picker for the next zone, as Tab does.
    nextZone(parts, 1);
  } else {
    return false;
  }
  return true;
}

bool Interaction::handleScreenKey(const KeyPress& key, const ScreenParts& parts) {
  switch (key.kind) {
    case KeyPress::Kind::Tab:
      nextZone(parts, 1);
      return true;
    case KeyPress::Kind::BackTab:
      nextZone(parts, -1);
      return true;
    case KeyPress::Kind::Escape:
    // Backspace arrives here only when no text field took it first.
    case KeyPress::Kind::Backspace:
      return goBack(parts);
    case KeyPress::Kind::Character:
      break;
    default:
      return false;
  }
  // "q" quits only on the first screen, where there is nothing to go back to and at most one
  // controller on the navigation stack.
  if (key.text == "q" && !parts.canGoBack &&
      (parts.navigation == nullptr || parts.navigation->viewControllers().size() <= 1)) {
    isQuitRequested_ = true;
    return true;
  }
  for (const BarButton& button : parts.barButtons) {
    // A shortcut matches only a key text of one character that equals it exactly, so case matters
    // and multibyte characters never match.
    if (button.shortcut != 0 && key.text.size() == 1 && key.text[0] == button.shortcut) {
      pressBarButton(button, parts);
      return true;
    }
  }
  return false;
}

}  // namespace ui
