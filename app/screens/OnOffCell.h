#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/screens/BaseCell.h"

// A row with a switch bound to a boolean of its record: flipping it stores the new state, and
// the record decides what is written and who is told.
class OnOffCell : public BaseCell {
 public:
  static constexpr int SwitchTag = 996;

  static std::shared_ptr<OnOffCell> initWithTitle(std::string title, std::string boolTag, BaseDictionary& dict);
  static std::shared_ptr<OnOffCell> initWithTitle(std::string title, std::optional<std::string> nextControllerName,
                                                  SectionList nextDataSource, std::string boolTag,
                                                  BaseDictionary& dict);

  OnOffCell() { cellIdentifier = "OnOffCell"; }

  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;
  void switchMe(ui::Switch& control) override;
};
