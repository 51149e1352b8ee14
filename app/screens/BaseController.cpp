/*
 * Implements the generic grouped table screen by answering every table query from its own
 * dataSource through SectionTable, so the counts, headers, heights and cells all come from the
 * same list of sections. A selection looks up the row at the index path and lets that row act,
 * with this controller as the screen it was selected on.
 */
#include "app/screens/BaseController.h"

#include "app/screens/BaseCell.h"
#include "app/screens/SectionTable.h"

BaseController::BaseController() : ui::TableViewController(ui::TableViewStyle::Grouped) {}

BaseController::BaseController(SectionList dataSource, std::string title)
    : ui::TableViewController(ui::TableViewStyle::Grouped), dataSource(std::move(dataSource)) {
  setTitle(std::move(title));
}

int BaseController::numberOfSectionsInTableView(ui::TableView&) { return SectionTable::numberOfSections(dataSource); }

int BaseController::numberOfRowsInSection(ui::TableView&, int section) {
  return SectionTable::numberOfRows(dataSource, section);
}

std::shared_ptr<ui::TableViewCell> BaseController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                         ui::IndexPath place) {
  return SectionTable::cell(dataSource, tableView, place);
}

std::string BaseController::titleForHeaderInSection(ui::TableView&, int section) {
  return SectionTable::header(dataSource, section);
}

double BaseController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath place) {
  return SectionTable::height(dataSource, place);
}

void BaseController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath place) {
  // The row may open a screen that changes this list: hold it while it acts.
  BaseCell* row = SectionTable::rowAt(dataSource, place);
  // When there is no row at that place, the tap does nothing.
  if (row != nullptr) {
    std::shared_ptr<BaseCell> held = row->shared_from_this();
    held->cellSelected(*this);
  }
}

// Only the table controller's own handling runs here; dataSource is not touched.
void BaseController::viewWillAppear(ui::Animated animated) { ui::TableViewController::viewWillAppear(animated); }
