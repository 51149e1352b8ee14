/*
 * Answers the table callbacks from a section list by index. Any section or row outside the list
 * gets an empty answer (zero rows, an empty header, a blank cell or the default height) instead of
 * an out-of-range access.
 */
#include "app/screens/SectionTable.h"

#include "app/screens/BaseCell.h"
#include "app/screens/Section.h"

namespace SectionTable {
namespace {

const Section* sectionAt(const SectionList& dataSource, int section) {
  // Negative numbers are rejected before the unsigned cast, which would turn -1 into a huge index.
  if (section < 0 || static_cast<std::size_t>(section) >= dataSource.size()) {
    return nullptr;
  }
  return dataSource[static_cast<std::size_t>(section)].get();
}

}  // namespace

int numberOfSections(const SectionList& dataSource) { return static_cast<int>(dataSource.size()); }

int numberOfRows(const SectionList& dataSource, int section) {
  const Section* found = sectionAt(dataSource, section);
  return found != nullptr ? static_cast<int>(found->cellCount()) : 0;
}

BaseCell* rowAt(const SectionList& dataSource, ui::IndexPath place) {
  const Section* found = sectionAt(dataSource, place.section);
  // A negative row is turned away here; an index past the end of the section yields null from
  // cellAtIndex.
  if (found == nullptr || place.row < 0) {
    return nullptr;
  }
  return found->cellAtIndex(static_cast<std::size_t>(place.row)).get();
}

std::string header(const SectionList& dataSource, int section) {
  const Section* found = sectionAt(dataSource, section);
  return found != nullptr ? found->header() : "";
}

std::shared_ptr<ui::TableViewCell> cell(const SectionList& dataSource, ui::TableView& table, ui::IndexPath place) {
  BaseCell* row = rowAt(dataSource, place);
  std::shared_ptr<ui::TableViewCell> drawn = row != nullptr ? row->getTableViewCell(table) : nullptr;
  // Falls back to a new basic cell, so the table always receives a cell to show.
  return drawn ? drawn : std::make_shared<ui::TableViewCell>(BaseCell::BasicCellIdentifier);
}

double height(const SectionList& dataSource, ui::IndexPath place) {
  BaseCell* row = rowAt(dataSource, place);
  double rowHeight = row != nullptr ? row->getHeight() : 0;
  // A missing row and a row that reports 0 both get the default height.
  return rowHeight == 0 ? BaseCell::DefaultHeight : rowHeight;
}

}  // namespace SectionTable
