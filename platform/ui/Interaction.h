#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/KeyPress.h"
#include "platform/ui/ScreenParts.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"

namespace ui {

class TextField;
class TableViewCell;

// Where the keys go on a screen: its table rows, its navigation bar or its date picker.
enum class FocusZone { Table, Bar, Picker };

struct FocusState {
  FocusZone zone = FocusZone::Table;
  std::optional<IndexPath> row;
  int barIndex = 0;
  int pickerField = 0;
  int scrollTop = 0;     // first table line shown
  int scrollLimit = -1;  // the furthest scrollTop at the last draw; -1 before the first
};

// How far a text longer than its room is scrolled.
struct ScrollState {
  int top = 0;     // first line shown
  int limit = -1;  // the furthest top at the last draw; -1 before the first
};

// A key and what it does now, for the footer.
struct KeyHint {
  std::string key;
  std::string action;
};

// Turns key presses into taps on what the key window shows, and draws it as a Snapshot. The
// terminal front end and the headless test driver share it, so tests drive the same paths a
// person does. Each screen of the navigation stack keeps its own focus, so going back returns
// to the row that opened the deeper screen.
class Interaction {
 public:
  explicit Interaction(Window& window, const GlyphSet& glyphs = GlyphSet::unicode());

  // Gives false when the key means nothing where the focus is.
  bool handleKey(const KeyPress& key);
  // "q" on the first screen; the front end then ends the application.
  bool isQuitRequested() const { return isQuitRequested_; }

  Snapshot snapshot(int width, int height);
  std::vector<KeyHint> keyHints();

  ScreenParts screen() { return ScreenParts::inspect(window_); }
  // The focus of the screen on top, made valid for what it shows now.
  FocusState& focus();
  TableViewCell* focusedCell();
  // The text field that typing goes to: the one in the focused row.
  TextField* typingTarget();
  const GlyphSet& glyphs() const { return glyphs_; }

 private:
  bool handleAlertKey(const KeyPress& key, AlertView& alert);
  bool scrollAlert(const KeyPress& key);
  bool handleTextKey(const KeyPress& key, TextField& field);
  bool handleTableKey(const KeyPress& key, const ScreenParts& parts);
  bool handleBarKey(const KeyPress& key, const ScreenParts& parts);
  bool handlePickerKey(const KeyPress& key, const ScreenParts& parts);
  bool handleScreenKey(const KeyPress& key, const ScreenParts& parts);
  bool moveRow(const ScreenParts& parts, int delta);
  bool scrollLines(int delta);
  bool activateRow(const ScreenParts& parts, bool isSpace);
  bool goBack(const ScreenParts& parts);
  void nextZone(const ScreenParts& parts, int direction);
  void pressBarButton(const BarButton& button, const ScreenParts& parts);

  Window& window_;
  const GlyphSet& glyphs_;
  std::map<const ViewController*, FocusState> focusByScreen_;
  const AlertView* alertShown_ = nullptr;
  int alertButton_ = 0;
  ScrollState alertScroll_;
  bool isQuitRequested_ = false;
};

}  // namespace ui
