#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

enum class BarButtonSystemItem { Done, Cancel, Add };
enum class BarButtonItemStyle { Plain, Bordered, Done };

// A button of the navigation bar: a system item or a titled button, and the action it runs.
class BarButtonItem {
 public:
  BarButtonItem(std::string title, BarButtonItemStyle style, std::function<void()> onTapped);
  BarButtonItem(BarButtonSystemItem systemItem, std::function<void()> onTapped);

  // The text shown: the title, or "Done", "Cancel" and "Add" for the system items.
  const std::string& title() const { return title_; }
  BarButtonItemStyle style() const { return style_; }
  bool isSystemItem(BarButtonSystemItem item) const { return isSystem_ && systemItem_ == item; }
  bool isEnabled() const { return isEnabled_; }
  void setEnabled(bool enabled) { isEnabled_ = enabled; }
  // A button that destroys something at once ("Delete") gets no single-letter key: a stray
  // letter must not delete without a question. It is reached by moving to it and pressing.
  // Kept apart from the style, which only says how the button looks.
  bool isDestructive() const { return isDestructive_; }
  void setDestructive(bool destructive) { isDestructive_ = destructive; }

  // The person presses the button; a disabled button does nothing.
  void tap();

 private:
  std::string title_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  bool isSystem_ = false;
  BarButtonSystemItem systemItem_ = BarButtonSystemItem::Done;
  bool isEnabled_ = true;
  bool isDestructive_ = false;
  std::function<void()> onTapped_;
};

// What a screen puts on the navigation bar while it is on top.
class NavigationItem {
 public:
  // The bar's title; the screen's title when empty.
  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  // A left button takes the place of the back button.
  const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) { left_ = std::move(item); }
  const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) { right_ = std::move(item); }
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides) { hidesBackButton_ = hides; }

 private:
  std::string title_;
  std::shared_ptr<BarButtonItem> left_;
  std::shared_ptr<BarButtonItem> right_;
  bool hidesBackButton_ = false;
};

}  // namespace ui
