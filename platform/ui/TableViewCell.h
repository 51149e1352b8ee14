/*
 * Holds the state of one table row as plain fields with accessors. The reuse identifier is fixed
 * at construction, and TableView keys its queue of handed-back cells by it. The other fields hold
 * the text, font, image, accessory and selection settings. Setters only store values; TableView
 * sets the selected flag on each load and selection change.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class SelectionStyle { Blue, Gray, None };

// One row of a table: a text with an optional picture and accessory, and content subviews
// (labels, a switch, a text field, a text view) found again by tag.
class TableViewCell : public View {
 public:
  // Without a frame the base View is default-built; an empty identifier keeps the cell out of
  // TableView's reuse queue, so each reload drops it.
  explicit TableViewCell(std::string reuseIdentifier) : reuseIdentifier_(std::move(reuseIdentifier)) {}
  TableViewCell(Rect frame, std::string reuseIdentifier) : View(frame), reuseIdentifier_(std::move(reuseIdentifier)) {}

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = font; }
  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }

  AccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(AccessoryType type) { accessoryType_ = type; }
  bool hidesAccessoryWhenEditing() const { return hidesAccessoryWhenEditing_; }
  void setHidesAccessoryWhenEditing(bool hides) { hidesAccessoryWhenEditing_ = hides; }
  SelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }

  bool isSelected() const { return isSelected_; }
  void setSelected(bool selected, Animated animated = Animated::No) { isSelected_ = selected; }

 private:
  std::string reuseIdentifier_;
  std::string text_;
  // Bold system font of size 20 unless setFont changes it.
  Font font_ = Font::boldSystemFontOfSize(20);
  std::shared_ptr<Image> image_;
  AccessoryType accessoryType_ = AccessoryType::None;
  bool hidesAccessoryWhenEditing_ = true;
  SelectionStyle selectionStyle_ = SelectionStyle::Blue;
  bool isSelected_ = false;
};

}  // namespace ui
