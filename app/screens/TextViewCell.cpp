/*
 * Builds the read-only text row. initWithTitle fills the row with the localized calendar-usage
 * message. getTableViewCell reuses a cell or makes one holding a single non-editable, scrolling
 * text view, then copies the row's current text into it on every call.
 */
#include "app/screens/TextViewCell.h"

#include "platform/LocalizedStrings.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

std::shared_ptr<TextViewCell> TextViewCell::initWithTitle(std::string title) {
  auto row = std::make_shared<TextViewCell>();
  row->title = std::move(title);
  row->text = ui::localizedString("CalendarUsageMessage");
  return row;
}

std::shared_ptr<ui::TableViewCell> TextViewCell::getTableViewCell(ui::TableView& table) {
  std::shared_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(cellIdentifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(cellIdentifier);
    // The text view starts 20 points from the left and 6 down, and is 15 points less high than the
    // row: with the default 190 it is 175 high.
    auto made = std::make_shared<ui::TextView>(ui::Rect{20, TextTop, 280, height - TextInset});
    made->setEditable(false);
    made->setScrollEnabled(true);
    made->setIndicatorStyle(ui::ScrollIndicatorStyle::Black);
    made->setBackgroundColor(ui::Color::White);
    made->setAlpha(1);
    made->setTextColor(ui::Color::Black);
    made->setFont(ui::Font::systemFontOfSize(14));
    cell->addSubview(made);
  }
  // The text view is found as the cell's last subview, so a reused cell gets this row's text too;
  // any other last subview is left as it is.
  if (auto* shown = cell->subviews().empty() ? nullptr : dynamic_cast<ui::TextView*>(cell->subviews().back().get())) {
    shown->setText(text);
  }
  cell->setSelectionStyle(ui::SelectionStyle::None);
  return cell;
}
