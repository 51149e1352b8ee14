/*
 * Builds navigation bar buttons: a system item gets its title from the item kind and its style
 * from it too, and tap runs the action only while the button is enabled.
 */
#include "platform/ui/BarButtonItem.h"

namespace ui {
namespace {

const char* systemItemTitle(BarButtonSystemItem item) {
  switch (item) {
    case BarButtonSystemItem::Done:
      return "Done";
    case BarButtonSystemItem::Cancel:
      return "Cancel";
    case BarButtonSystemItem::Add:
      return "Add";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

}  // namespace

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, std::function<void()> onTapped)
    : title_(std::move(title)), style_(style), onTapped_(std::move(onTapped)) {}

// Cancel looks Bordered; Done and Add both take the Done style.
BarButtonItem::BarButtonItem(BarButtonSystemItem systemItem, std::function<void()> onTapped)
    : title_(systemItemTitle(systemItem)),
      style_(systemItem == BarButtonSystemItem::Cancel ? BarButtonItemStyle::Bordered : BarButtonItemStyle::Done),
      isSystem_(true),
      systemItem_(systemItem),
      onTapped_(std::move(onTapped)) {}

void BarButtonItem::tap() {
  if (isEnabled_ && onTapped_) {
    // A copy: the action may replace this item (and so this function) on the bar.
    auto action = onTapped_;
    action();
  }
}

}  // namespace ui
