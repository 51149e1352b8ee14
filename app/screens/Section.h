#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/model/ScreenRows.h"

// One section of a table screen: a header ("" shows none) and its rows in display order. The
// section holds its rows alive.
class Section {
 public:
  static SectionPointer initWithHeader(std::string header);

  void addCell(CellPointer cell);
  // Removes that row object (identity) wherever it occurs.
  void removeCell(const CellPointer& cell);
  void removeObjectsInArray(const std::vector<CellPointer>& cells);
  std::size_t cellCount() const { return cellArray.size(); }
  // Null for a place outside the section.
  CellPointer cellAtIndex(std::size_t index) const;
  const std::string& header() const { return sectionHeader; }

 private:
  std::string sectionHeader;
  std::vector<CellPointer> cellArray;
};
