/*
 * Builds the footer's key list from the same state the key handlers read, so each hint names a key
 * that works where the focus is now. An alert gets its own hints, and a window with no screen gets
 * only "q". Otherwise the hints for the focused zone come first, followed by Tab, back or cancel,
 * quit and bar shortcuts.
 */
#include "platform/ui/AlertView.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

// The footer's list of the keys that work where the focus is.
namespace ui {
namespace {

// tabAction names where Tab leads ("" when nowhere); letters are left out while typing.
void addScreenHints(std::vector<KeyHint>& hints, const ScreenParts& parts, const std::string& tabAction,
                    bool withShortcuts) {
  if (!tabAction.empty()) {
    hints.push_back({"Tab", tabAction});
  }
  bool hasCancel = false;
  for (const BarButton& button : parts.barButtons) {
    // Any Cancel system item counts here, on either side of the bar.
    hasCancel = hasCancel || (button.item != nullptr && button.item->isSystemItem(BarButtonSystemItem::Cancel));
  }
  if (parts.canGoBack || hasCancel) {
    // When both going back and cancelling apply, Esc is labelled cancel.
    hints.push_back({"Esc", hasCancel ? "cancel" : "back"});
  } else if (withShortcuts && (parts.navigation == nullptr || parts.navigation->viewControllers().size() <= 1)) {
    hints.push_back({"q", "quit"});
  }
  for (const BarButton& button : parts.barButtons) {
    if (withShortcuts && button.shortcut != 0) {
      hints.push_back({std::string(1, button.shortcut), button.title});
    }
  }
}

}  // namespace

std::vector<KeyHint> Interaction::keyHints() {
  ScreenParts parts = screen();
  std::vector<KeyHint> hints;
  if (parts.alert != nullptr) {
    // The scroll hint needs a laid-out message, so it appears only after this alert has been drawn
    // and its message found longer than its room.
    if (parts.alert == alertShown_ && alertScroll_.limit > 0) {
      hints.push_back({glyphs_.upDown, "scroll"});
    }
    hints.push_back({glyphs_.leftRight, "choose"});
    hints.push_back({"Enter", "press"});
    // Esc is listed only for alerts with at most one button, the only ones handleAlertKey lets
    // Escape close.
    if (parts.alert->numberOfButtons() <= 1) {
      hints.push_back({"Esc", "close"});
    }
    return hints;
  }
  if (parts.top == nullptr) {
    return {{"q", "quit"}};
  }
  FocusState& state = focus();
  // Outside the table, Tab simply moves on. From the table it names the first zone after it, with
  // the bar ahead of the picker: a table with both a bar and a picker gives "bar".
  std::string tabAction = state.zone != FocusZone::Table ? "next"
                          : !parts.barButtons.empty()    ? "bar"
                          : parts.picker != nullptr      ? "picker"
                                                         : "";
  switch (state.zone) {
    case FocusZone::Table:
      if (typingTarget() != nullptr) {
        hints.push_back({"type", "edit"});
        hints.push_back({"Enter", "return"});
        hints.push_back({glyphs_.upDown, "move"});
        // Shortcuts are left out here because letters go into the text field.
        addScreenHints(hints, parts, tabAction, false);
        return hints;
      }
      if (TableViewCell* cell = focusedCell()) {
        auto* text = cell->firstVisible<TextView>();
        hints.push_back({glyphs_.upDown, text != nullptr && text->scrollLimit() > 0 ? "scroll/move" : "move"});
        bool hasSwitch = cell->firstVisible<Switch>() != nullptr;
        // For example, a switch row with a disclosure indicator shows "Space flip" and "Enter
        // open", and a plain switch row shows "Enter/Space flip". A row without a switch shows
        // "Enter open" or "Enter select".
        bool opens = cell->accessoryType() == AccessoryType::DisclosureIndicator;
        if (hasSwitch) {
          hints.push_back({opens ? "Space" : "Enter/Space", "flip"});
        }
        if (!hasSwitch || opens) {
          hints.push_back({"Enter", opens ? "open" : "select"});
        }
      } else {
        hints.push_back({glyphs_.upDown, "move"});
      }
      break;
    case FocusZone::Bar:
      hints.push_back({glyphs_.leftRight, "choose"});
      hints.push_back({"Enter", "press"});
      break;
    case FocusZone::Picker:
      hints.push_back({glyphs_.upDown + " +/-", "change"});
      hints.push_back({glyphs_.leftRight, "field"});
      break;
  }
  addScreenHints(hints, parts, tabAction, true);
  return hints;
}

}  // namespace ui
