/*
 * Keeps a section's header and its shared rows. Null rows are dropped when they are added, and
 * rows are removed by pointer identity.
 */
#include "app/screens/Section.h"

#include <algorithm>

SectionPointer Section::initWithHeader(std::string header) {
  auto section = std::make_shared<Section>();
  section->sectionHeader = std::move(header);
  return section;
}

void Section::addCell(CellPointer cell) {
  // A null row is never stored, so cellAtIndex returns null only for an index past the end.
  if (cell) {
    cellArray.push_back(std::move(cell));
  }
}

void Section::removeCell(const CellPointer& cell) {
  // The argument may be an element of this very list: keep it alive while erasing.
  CellPointer removed = cell;
  std::erase(cellArray, removed);
}

void Section::removeObjectsInArray(const std::vector<CellPointer>& cells) {
  // Copied first so that the argument stays intact while it is searched during the erase, even
  // when it is this section's own row list.
  std::vector<CellPointer> removed = cells;
  std::erase_if(cellArray, [&removed](const CellPointer& cell) {
    return std::find(removed.begin(), removed.end(), cell) != removed.end();
  });
}

CellPointer Section::cellAtIndex(std::size_t index) const {
  return index < cellArray.size() ? cellArray[index] : nullptr;
}
