#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/DatePicker.h"
#include "platform/ui/Interaction.h"

namespace ui {

class AlertView;
class ViewController;
class Window;

// Drives the key window the way a person does, without a terminal: every action goes through
// the same keys the terminal front end sends. Each action gives false when its target is not
// on the screen, so a test can assert on it.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(Window& window, int width = 80, int height = 24,
                          const GlyphSet& glyphs = GlyphSet::unicode());

  // Rows are found by the first line of what they show (their text, or their first labels):
  // the first row that contains the given text.
  bool tapRow(std::string_view text);
  bool tapRow(IndexPath place);
  bool flipSwitch(std::string_view rowText);
  bool focusRow(std::string_view rowText);
  bool tapBarButton(std::string_view title);
  bool goBack();
  bool quit();
  // Turns a wheel of the picker on the screen by a number of entries (negative: backwards).
  bool movePicker(DatePicker::Field field, int entries);
  // Types into the focused row's text field; pressReturn sends the return key.
  bool type(std::string_view text);
  bool pressReturn();
  bool answerAlert(std::string_view buttonTitle);
  bool answerAlert(int buttonIndex);
  bool press(const KeyPress& key) { return interaction_.handleKey(key); }

  Snapshot snapshot() { return interaction_.snapshot(width_, height_); }
  std::string screenText() { return snapshot().text(); }
  AlertView* visibleAlert();
  ViewController* topViewController();
  TableView* table();
  DatePicker* picker();
  bool isQuitRequested() const { return interaction_.isQuitRequested(); }
  Interaction& interaction() { return interaction_; }

 private:
  std::optional<IndexPath> findRow(std::string_view text);
  bool focusPlace(IndexPath place);

  Interaction interaction_;
  int width_;
  int height_;
};

}  // namespace ui
