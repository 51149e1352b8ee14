/*
 * Turns keys into actions on the key window and draws it. Each screen on the navigation stack
 * keeps its own FocusState in focusByScreen_, keyed by its controller's address. focus() prunes
 * that map and repairs the top entry before every use. handleKey routes a key to the shown alert,
 * to a text field in the focused row, or to the handler of the focused zone, then drains the
 * autorelease pool. snapshot and the alert handlers share alertShown_, alertButton_ and
 * alertScroll_, which reset whenever a different alert appears.
 */
#include "platform/ui/Interaction.h"

#include <algorithm>

#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ReleasePool.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// Lines moved by PageUp or PageDown in a scrolling alert message.
constexpr int AlertPageLines = 10;

// True for the root controller or for any controller on the root navigation controller's stack; a
// screen reachable any other way counts as off the stack.
bool isOnStack(const ViewController* screen, Window& window) {
  ViewController* root = window.rootViewController();
  if (screen == root) {
    return true;
  }
  auto* navigation = dynamic_cast<NavigationController*>(root);
  if (navigation == nullptr) {
    return false;
  }
  const auto& stack = navigation->viewControllers();
  return std::any_of(stack.begin(), stack.end(),
                     [screen](const auto& controller) { return controller.get() == screen; });
}

// Where the focus starts on a table: the row being typed into, else the selected row, else the first.
std::optional<IndexPath> startingRow(TableView& table) {
  // The row whose cell contains the first responder wins, so returning to a screen puts the focus
  // back on the field being edited.
  TextField* responder = TextField::firstResponder();
  for (const IndexPath& place : table.indexPathsForAllRows()) {
    auto cell = table.cellForRowAtIndexPath(place);
    if (responder != nullptr && cell && responder->isDescendantOf(*cell)) {
      return place;
    }
  }
  if (auto selected = table.indexPathForSelectedRow()) {
    return selected;
  }
  auto rows = table.indexPathsForAllRows();
  return rows.empty() ? std::nullopt : std::optional<IndexPath>(rows.front());
}

}  // namespace

Interaction::Interaction(Window& window, const GlyphSet& glyphs) : window_(window), glyphs_(glyphs) {}

FocusState& Interaction::focus() {
  ScreenParts parts = screen();
  // Entries of screens no longer on the stack are dropped. A popped screen that is pushed again,
  // or a new one at the same address, therefore starts with fresh focus.
  std::erase_if(focusByScreen_, [this](const auto& entry) { return !isOnStack(entry.first, window_); });
  FocusState& state = focusByScreen_[parts.top];
  if (parts.table != nullptr) {
    // A row that no longer has a cell, for example after rows were removed, is replaced by
    // startingRow.
    if (!state.row || !parts.table->cellForRowAtIndexPath(*state.row)) {
      state.row = startingRow(*parts.table);
    }
  } else {
    state.row.reset();
  }
  // For example, a Bar zone with no bar buttons falls back to Table. Table with no row moves on to
  // Picker when a picker is shown.
  if ((state.zone == FocusZone::Bar && parts.barButtons.empty()) ||
      (state.zone == FocusZone::Picker && !parts.picker)) {
    state.zone = FocusZone::Table;
  }
  if (state.zone == FocusZone::Table && !state.row && parts.picker != nullptr) {
    state.zone = FocusZone::Picker;
  }
  // With no bar buttons the upper bound is 0, so barIndex becomes 0. With no picker, one field is
  // assumed, so pickerField becomes 0.
  state.barIndex = std::clamp(state.barIndex, 0, std::max(0, static_cast<int>(parts.barButtons.size()) - 1));
  int fieldCount = parts.picker != nullptr ? static_cast<int>(parts.picker->fields().size()) : 1;
  state.pickerField = std::clamp(state.pickerField, 0, fieldCount - 1);
  return state;
}

TableViewCell* Interaction::focusedCell() {
  // focus() runs first so the row read here has been checked against the current table.
  FocusState& state = focus();
  ScreenParts parts = screen();
  if (parts.table == nullptr || !state.row) {
    return nullptr;
  }
  return parts.table->cellForRowAtIndexPath(*state.row).get();
}

TextField* Interaction::typingTarget() {
  // Only while the focus is on table rows; in the bar or picker zones, typed characters go to
  // those handlers instead.
  if (focus().zone != FocusZone::Table) {
    return nullptr;
  }
  TableViewCell* cell = focusedCell();
  return cell != nullptr ? cell->firstVisible<TextField>() : nullptr;
}

Snapshot Interaction::snapshot(int width, int height) {
  ScreenParts parts = screen();
  // A different alert, or none, resets the chosen button and the scroll, so a new alert starts on
  // its first button at the top of its message.
  if (parts.alert != alertShown_) {
    alertShown_ = parts.alert;
    alertButton_ = 0;
    alertScroll_ = {};
  }
  RenderContext context{parts, nullptr, alertButton_, &alertScroll_, nullptr, keyHints(), glyphs_};
  if (parts.top != nullptr) {
    // Focus and typing target are filled in only when there is a top screen, because focus() keys
    // its state by that screen.
    context.focus = &focus();
    context.typing = typingTarget();
  }
  int limit = alertScroll_.limit;
  Snapshot drawn = renderScreen(context, width, height);
  // Whether the alert's message scrolls is known only once it is laid out; the footer says so.
  if (alertScroll_.limit != limit) {
    context.hints = keyHints();
    drawn = renderScreen(context, width, height);
  }
  return drawn;
}

bool Interaction::handleKey(const KeyPress& key) {
  bool isHandled = false;
  ScreenParts parts = screen();
  // An alert takes every key. With no top screen only "q" counts, and any other key there clears
  // an earlier quit request. Otherwise a text field in the focused row gets the key first; what it
  // declines goes to the zone's handler and then to the screen-wide keys.
  if (parts.alert != nullptr) {
    isHandled = handleAlertKey(key, *parts.alert);
  } else if (parts.top == nullptr) {
    isQuitRequested_ = key.isCharacter("q");
    isHandled = isQuitRequested_;
  } else {
    FocusState& state = focus();
    TextField* field = typingTarget();
    if (field != nullptr && handleTextKey(key, *field)) {
      isHandled = true;
    } else if (state.zone == FocusZone::Table) {
      isHandled = handleTableKey(key, parts) || handleScreenKey(key, parts);
    } else if (state.zone == FocusZone::Bar) {
      isHandled = handleBarKey(key, parts) || handleScreenKey(key, parts);
    } else {
      isHandled = handlePickerKey(key, parts) || handleScreenKey(key, parts);
    }
  }
  // Screens popped and alerts answered during the key are let go only now.
  drainAutoreleasePool();
  return isHandled;
}

bool Interaction::handleAlertKey(const KeyPress& key, AlertView& alert) {
  // The same reset as in snapshot, for keys that arrive before any draw.
  if (&alert != alertShown_) {
    alertShown_ = &alert;
    alertButton_ = 0;
    alertScroll_ = {};
  }
  // Scrolling is tried first, so Up and Down move a long message. Only Left, Right and the tab
  // keys then move between buttons.
  if (scrollAlert(key)) {
    return true;
  }
  // For example, with three buttons last is 2, so Right on button 2 stays on button 2.
  int last = std::max(0, alert.numberOfButtons() - 1);
  switch (key.kind) {
    case KeyPress::Kind::Left:
    case KeyPress::Kind::Up:
    case KeyPress::Kind::BackTab:
      alertButton_ = std::max(0, alertButton_ - 1);
      return true;
    case KeyPress::Kind::Right:
    case KeyPress::Kind::Down:
    case KeyPress::Kind::Tab:
      alertButton_ = std::min(last, alertButton_ + 1);
      return true;
    case KeyPress::Kind::Escape:
      // Only an alert with a single button can be closed without choosing.
      if (alert.numberOfButtons() > 1) {
        return false;
      }
      [[fallthrough]];
    case KeyPress::Kind::Enter:
      break;
    default:
      if (!key.isCharacter(" ")) {
        return false;
      }
  }
  // An alert with no buttons is dismissed with -1. alertShown_ is cleared before dismissing so the
  // next alert, even at the same address, starts from its first button.
  int pressed = alert.numberOfButtons() > 0 ? alertButton_ : -1;
  alertShown_ = nullptr;
  alert.dismissWithClickedButtonIndex(pressed);
  return true;
}

// A message longer than the alert's room scrolls by the up and down keys, which otherwise
// choose a button as left and right do.
bool Interaction::scrollAlert(const KeyPress& key) {
  // A limit of 0 means the message fits, and -1 means it has not been drawn yet; both leave these
  // keys to button choice.
  if (alertScroll_.limit <= 0) {
    return false;
  }
  int target = alertScroll_.top;
  switch (key.kind) {
    case KeyPress::Kind::Up:
      target -= 1;
      break;
    case KeyPress::Kind::Down:
      target += 1;
      break;
    case KeyPress::Kind::PageUp:
      target -= AlertPageLines;
      break;
    case KeyPress::Kind::PageDown:
      target += AlertPageLines;
      break;
    case KeyPress::Kind::Home:
      target = 0;
      break;
    case KeyPress::Kind::End:
      target = alertScroll_.limit;
      break;
    default:
      return false;
  }
  // For example, with top 4 and limit 6, PageDown aims at 14 and stops at 6; Home goes to 0.
  alertScroll_.top = std::clamp(target, 0, alertScroll_.limit);
  return true;
}

bool Interaction::handleTextKey(const KeyPress& key, TextField& field) {
  switch (key.kind) {
    // Typing or Enter first makes the field the first responder, which is the field startingRow
    // later returns the focus to.
    case KeyPress::Kind::Character:
      (void)field.becomeFirstResponder();
      field.insertText(key.text);
      return true;
    case KeyPress::Kind::Backspace:
      field.deleteBackward();
      return true;
    case KeyPress::Kind::ClearLine:
      field.setText("");
      return true;
    case KeyPress::Kind::Enter:
      (void)field.becomeFirstResponder();
      field.pressReturn();
      return true;
    // The field has no cursor to move; the arrows must not leave the screen by accident.
    case KeyPress::Kind::Left:
    case KeyPress::Kind::Right:
      return true;
    // Other keys, such as Up, Down, Tab and Escape, are declined and go on to the zone and screen
    // handlers.
    default:
      return false;
  }
}

}  // namespace ui
