#pragma once

#include <memory>
#include <string>

#include "app/screens/BaseCell.h"

// A read-only block of explanatory text (how calendar events silence the handset). A text
// longer than its room is read by scrolling through it.
class TextViewCell : public BaseCell {
 public:
  static constexpr float DefaultHeight = 190;
  // The text view's place in the cell: 15 points less high than the row.
  static constexpr double TextTop = 6;
  static constexpr double TextInset = 15;

  static std::shared_ptr<TextViewCell> initWithTitle(std::string title);

  TextViewCell() { cellIdentifier = "TextViewCell"; }

  double getHeight() override { return height; }
  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;

  std::string text;
  float height = DefaultHeight;
};
