#pragma once

#include <memory>
#include <string>

#include "app/model/ScreenRows.h"
#include "platform/ui/TableView.h"

class BaseCell;

// The table callbacks of every screen that shows a list of sections: the generic screen, the
// main screen and the list screens repeat them, so they live here once.
namespace SectionTable {

int numberOfSections(const SectionList& dataSource);
int numberOfRows(const SectionList& dataSource, int section);
// Null for a place outside the list.
BaseCell* rowAt(const SectionList& dataSource, ui::IndexPath place);
std::string header(const SectionList& dataSource, int section);
// The row's cell; an empty cell for a place outside the list or a row that draws nothing.
std::shared_ptr<ui::TableViewCell> cell(const SectionList& dataSource, ui::TableView& table, ui::IndexPath place);
// The row's height; 40 points when it gives exactly 0.
double height(const SectionList& dataSource, ui::IndexPath place);

}  // namespace SectionTable
