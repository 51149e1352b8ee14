/*
 * Performs scripted taps, typing and answers on the key window by first focusing what the action
 * names and then sending the key a person would press through the shared Interaction. The same
 * handlers and focus rules therefore run as in the terminal. Rows are found by rendering each
 * cell's first line, bar buttons by title, and alert buttons by title or by index. Each target is
 * checked before any key is sent. An action reports false when what it names is not on the screen
 * or, for some actions, when the key it sent was not handled.
 */
#include "platform/ui/HeadlessDriver.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/AlertView.h"
#include "platform/ui/CellPresenter.h"
#include "platform/ui/ReleasePool.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {

HeadlessDriver::HeadlessDriver(Window& window, int width, int height, const GlyphSet& glyphs)
    : interaction_(window, glyphs), width_(width), height_(height) {}

TableView* HeadlessDriver::table() { return interaction_.screen().table; }
DatePicker* HeadlessDriver::picker() { return interaction_.screen().picker; }
AlertView* HeadlessDriver::visibleAlert() { return interaction_.screen().alert; }
ViewController* HeadlessDriver::topViewController() { return interaction_.screen().top; }

// Walks sections, then rows, in order. Each cell is presented 1000 columns wide and only the first
// line is searched for a substring. For example, searching "Wi" returns the first row whose first
// line contains "Wi", even if a later row matches it more closely.
std::optional<IndexPath> HeadlessDriver::findRow(std::string_view text) {
  TableView* shown = table();
  if (shown == nullptr) {
    return std::nullopt;
  }
  for (int s = 0; s < shown->numberOfSections(); ++s) {
    for (int r = 0; r < shown->numberOfRowsInSection(s); ++r) {
      auto cell = shown->cellForRowAtIndexPath({s, r});
      CellPresentation presentation = presentCell(*cell, false, 1000, interaction_.glyphs());
      if (presentation.lines.front().text.find(text) != std::string::npos) {
        return IndexPath{s, r};
      }
    }
  }
  return std::nullopt;
}

// Refuses while an alert is up, since every key then goes to the alert. It also refuses when there
// is no table or the place has no cell. Otherwise it sets the top screen's focus to that row.
bool HeadlessDriver::focusPlace(IndexPath place) {
  if (visibleAlert() != nullptr || table() == nullptr || !table()->cellForRowAtIndexPath(place)) {
    return false;
  }
  FocusState& focus = interaction_.focus();
  focus.zone = FocusZone::Table;
  focus.row = place;
  return true;
}

bool HeadlessDriver::focusRow(std::string_view rowText) {
  auto place = findRow(rowText);
  return place && focusPlace(*place);
}

bool HeadlessDriver::tapRow(IndexPath place) {
  if (!focusPlace(place)) {
    return false;
  }
  // A switch row would flip on Enter; a tap on the row itself selects it.
  auto cell = table()->cellForRowAtIndexPath(place);
  if (cell->firstVisible<Switch>() != nullptr && cell->accessoryType() != AccessoryType::DisclosureIndicator) {
    // The pool is drained here by hand because handleKey, which normally drains it, is bypassed on
    // this path.
    table()->tapRowAtIndexPath(place);
    drainAutoreleasePool();
    return true;
  }
  (void)interaction_.handleKey(KeyPress::of(KeyPress::Kind::Enter));
  return true;
}

bool HeadlessDriver::tapRow(std::string_view text) {
  auto place = findRow(text);
  return place && tapRow(*place);
}

bool HeadlessDriver::flipSwitch(std::string_view rowText) {
  auto place = findRow(rowText);
  if (!place || !focusPlace(*place) || table()->cellForRowAtIndexPath(*place)->firstVisible<Switch>() == nullptr) {
    return false;
  }
  // Space flips the switch whatever the row's accessory is. Enter would instead open a switch row
  // that has a disclosure indicator.
  return interaction_.handleKey(KeyPress::character(" "));
}

bool HeadlessDriver::tapBarButton(std::string_view title) {
  if (visibleAlert() != nullptr) {
    return false;
  }
  ScreenParts parts = interaction_.screen();
  for (std::size_t i = 0; i < parts.barButtons.size(); ++i) {
    if (parts.barButtons[i].title == title) {
      FocusState& focus = interaction_.focus();
      // The zone is set to Bar so that Enter reaches handleBarKey rather than a text field in the
      // focused row.
      focus.zone = FocusZone::Bar;
      focus.barIndex = static_cast<int>(i);
      return interaction_.handleKey(KeyPress::of(KeyPress::Kind::Enter));
    }
  }
  return false;
}

bool HeadlessDriver::goBack() { return interaction_.handleKey(KeyPress::of(KeyPress::Kind::Escape)); }

bool HeadlessDriver::quit() {
  (void)interaction_.handleKey(KeyPress::character("q"));
  return interaction_.isQuitRequested();
}

bool HeadlessDriver::movePicker(DatePicker::Field field, int entries) {
  DatePicker* shown = picker();
  if (shown == nullptr || visibleAlert() != nullptr) {
    return false;
  }
  std::vector<DatePicker::Field> fields = shown->fields();
  auto found = std::find(fields.begin(), fields.end(), field);
  if (found == fields.end()) {
    return false;
  }
  FocusState& focus = interaction_.focus();
  focus.zone = FocusZone::Picker;
  // The focus index is the field's position in the picker's own field list, which is how
  // handlePickerKey reads it.
  focus.pickerField = static_cast<int>(found - fields.begin());
  // Up steps the field forward and Down steps it back, one entry per key. For example, entries -3
  // sends three Downs, and 0 sends nothing but still reports true.
  KeyPress key = KeyPress::of(entries > 0 ? KeyPress::Kind::Up : KeyPress::Kind::Down);
  for (int i = 0; i < std::abs(entries); ++i) {
    (void)interaction_.handleKey(key);
  }
  return true;
}

bool HeadlessDriver::type(std::string_view text) {
  if (interaction_.typingTarget() == nullptr) {
    return false;
  }
  // One key per character, as a terminal delivers them; the field itself drops what it cannot take.
  for (std::size_t at = 0; at < text.size();) {
    auto lead = static_cast<unsigned char>(text[at]);
    // The key length comes from the UTF-8 lead byte. For example, "é" is 0xC3 0xA9: the lead is
    // below 0xE0, so both bytes go as one key. A stray continuation byte is sent on its own.
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    (void)interaction_.handleKey(KeyPress::character(text.substr(at, length)));
    at += length;
  }
  return true;
}

bool HeadlessDriver::pressReturn() {
  return interaction_.typingTarget() != nullptr && interaction_.handleKey(KeyPress::of(KeyPress::Kind::Enter));
}

bool HeadlessDriver::answerAlert(int buttonIndex) {
  AlertView* alert = visibleAlert();
  if (alert == nullptr || buttonIndex < 0 || buttonIndex >= alert->numberOfButtons()) {
    return false;
  }
  // From the first button, step right to the one wanted, then press it.
  (void)snapshot();
  for (int i = 0; i < alert->numberOfButtons(); ++i) {
    (void)interaction_.handleKey(KeyPress::of(KeyPress::Kind::Left));
  }
  for (int i = 0; i < buttonIndex; ++i) {
    (void)interaction_.handleKey(KeyPress::of(KeyPress::Kind::Right));
  }
  return interaction_.handleKey(KeyPress::of(KeyPress::Kind::Enter));
}

bool HeadlessDriver::answerAlert(std::string_view buttonTitle) {
  AlertView* alert = visibleAlert();
  if (alert == nullptr) {
    return false;
  }
  // The first button whose title is exactly equal is pressed, by its index.
  for (int i = 0; i < alert->numberOfButtons(); ++i) {
    if (alert->buttonTitleAtIndex(i) == buttonTitle) {
      return answerAlert(i);
    }
  }
  return false;
}

}  // namespace ui
