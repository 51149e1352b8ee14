/*
 * Edits one text field's text as the person types, and keeps the keyboard focus in one
 * process-wide weak pointer to a field. Because the pointer is weak, a destroyed field stops being
 * the first responder without having to resign.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/TextWidth.h"

namespace ui {
namespace {

std::weak_ptr<TextField>& currentFirstResponder() {
  static std::weak_ptr<TextField> responder;
  return responder;
}

}  // namespace

TextField::~TextField() = default;

bool TextField::becomeFirstResponder() {
  // weak_from_this gives a View pointer, so it is cast back to TextField. It is empty when no
  // shared_ptr holds the field.
  auto self = std::dynamic_pointer_cast<TextField>(weak_from_this().lock());
  if (!self) {
    return false;
  }
  currentFirstResponder() = self;
  return true;
}

bool TextField::resignFirstResponder() {
  if (isFirstResponder()) {
    currentFirstResponder().reset();
  }
  return true;
}

bool TextField::isFirstResponder() const { return firstResponder() == this; }

TextField* TextField::firstResponder() { return currentFirstResponder().lock().get(); }

void TextField::insertText(std::string_view typed) {
  std::string clean = printableText(typed);
  // Typing that would pass MaximumLength is refused whole, not trimmed.
  if (text_.size() + clean.size() <= MaximumLength) {
    text_ += clean;
  }
}

void TextField::deleteBackward() { text_ = withoutLastCharacter(text_); }

void TextField::pressReturn() {
  if (delegate_ != nullptr) {
    // Holds the field alive while the delegate runs, in case the delegate drops every other
    // reference to it.
    auto keepAlive = weak_from_this().lock();
    (void)delegate_->textFieldShouldReturn(*this);
  }
}

}  // namespace ui
