/*
 * Shows a boolean of a record as a row's checkmark and toggles it on selection. getTableViewCell
 * makes a new cell each time and keeps it, so that after switchMe writes the negated value to the
 * record, updateCheckmark can redraw that same cell at once. Before the first draw there is no
 * kept cell, and a toggle changes only the record.
 */
#include "app/screens/CheckmarkCell.h"

#include "app/model/BaseDictionary.h"
#include "platform/ui/TableView.h"

std::shared_ptr<CheckmarkCell> CheckmarkCell::initWithTitle(std::string title, std::string boolTag,
                                                            BaseDictionary& dict) {
  // No next screen, so the accessory shows the stored value.
  return initWithTitle(std::move(title), std::nullopt, {}, std::move(boolTag), dict);
}

std::shared_ptr<CheckmarkCell> CheckmarkCell::initWithTitle(std::string title,
                                                            std::optional<std::string> nextControllerName,
                                                            SectionList nextDataSource, std::string boolTag,
                                                            BaseDictionary& dict) {
  auto made = std::make_shared<CheckmarkCell>();
  made->title = std::move(title);
  made->nextViewControllerClassName = std::move(nextControllerName);
  made->nextDataSource = std::move(nextDataSource);
  made->boolTag = std::move(boolTag);
  made->basedict = &dict;
  return made;
}

std::shared_ptr<ui::TableViewCell> CheckmarkCell::getTableViewCell(ui::TableView&) {
  // A new cell on every draw rather than a reused one, so the kept cell belongs to this row alone.
  cell = std::make_shared<ui::TableViewCell>(cellIdentifier);
  cell->setText(title);
  updateCheckmark();
  cell->setFont(ui::Font::boldSystemFontOfSize(14));
  return cell;
}

// The value is flipped even when the row names a next screen.
void CheckmarkCell::cellSelected(ui::ViewController&) { switchMe(); }

void CheckmarkCell::switchMe() {
  if (basedict == nullptr) {
    return;
  }
  // Reads and writes under the same tag, so a true value becomes false and a false one becomes
  // true.
  basedict->SetBoolValue(boolTag, !basedict->GetBoolValue(boolTag));
  updateCheckmark();
}

void CheckmarkCell::updateCheckmark() {
  if (!cell) {
    return;
  }
  // A row that opens a screen shows the way there in the checkmark's place.
  if (nextViewControllerClassName) {
    setAccessory(*cell);
    return;
  }
  // Without a record the row shows as unticked.
  bool isTicked = basedict != nullptr && basedict->GetBoolValue(boolTag);
  cell->setAccessoryType(isTicked ? ui::AccessoryType::Checkmark : ui::AccessoryType::None);
}
