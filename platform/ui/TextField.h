#pragma once

#include <string>

#include "platform/ui/View.h"

namespace ui {

class TextField;

// Told when the person presses the return key in a text field.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  // Whether the field should do its default action for the key (there is none here).
  virtual bool textFieldShouldReturn(TextField& textField) = 0;
};

// A one-line editable text. One text field at a time holds the keyboard focus (the first
// responder); the front ends send typing to it.
class TextField : public View {
 public:
  // Longer typing is refused, so a stuck key cannot grow a name without end.
  static constexpr std::size_t MaximumLength = 256;

  TextField() = default;
  explicit TextField(Rect frame) : View(frame) {}
  ~TextField() override;

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = font; }

  // Not owned: the delegate outlives the field or clears itself.
  TextFieldDelegate* delegate() const { return delegate_; }
  void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

  // Takes the keyboard focus from whichever field had it. The field must be held by a
  // std::shared_ptr; otherwise nothing happens and the answer is false.
  bool becomeFirstResponder();
  bool resignFirstResponder();
  bool isFirstResponder() const;
  static TextField* firstResponder();

  // Typing by the person: appends printable text (control characters are dropped), removes the
  // last character, or presses return (the delegate is asked).
  void insertText(std::string_view typed);
  void deleteBackward();
  void pressReturn();

 private:
  std::string text_;
  std::string placeholder_;
  Font font_;
  TextFieldDelegate* delegate_ = nullptr;
};

}  // namespace ui
