#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/screens/BaseCell.h"

// A row that shows a boolean of its record as a checkmark; selecting it stores the negation.
class CheckmarkCell : public BaseCell {
 public:
  static std::shared_ptr<CheckmarkCell> initWithTitle(std::string title, std::string boolTag, BaseDictionary& dict);
  static std::shared_ptr<CheckmarkCell> initWithTitle(std::string title, std::optional<std::string> nextControllerName,
                                                      SectionList nextDataSource, std::string boolTag,
                                                      BaseDictionary& dict);

  CheckmarkCell() { cellIdentifier = "CheckMarkCell"; }

  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;
  void cellSelected(ui::ViewController& controller) override;
  using BaseCell::switchMe;
  void switchMe();
  void updateCheckmark();

  // The cell it last drew into.
  std::shared_ptr<ui::TableViewCell> cell;
};
