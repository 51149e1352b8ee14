/*
 * Builds the screen's table in loadView, wiring this controller in as both data source and
 * delegate, and reloads it before each appearance. The destructor unhooks the controller from
 * whichever table it finds, without loading the view.
 */
#include "platform/ui/TableViewController.h"

namespace ui {

TableViewController::~TableViewController() {
  // Never loads the view: a screen that never showed it has no table to let go of.
  TableView* table = tableView_ ? tableView_.get() : nullptr;
  if (table == nullptr && isViewLoaded()) {
    table = view()->firstVisible<TableView>();
  }
  if (table == nullptr) {
    return;
  }
  // Only pointers still naming this controller are cleared, so a data source set by someone else
  // is left in place.
  if (table->dataSource() == this) {
    table->setDataSource(nullptr);
  }
  if (table->delegate() == this) {
    table->setDelegate(nullptr);
  }
}

TableView* TableViewController::tableView() {
  if (tableView_) {
    return tableView_.get();
  }
  View* root = view();
  return root != nullptr ? root->firstVisible<TableView>() : nullptr;
}

void TableViewController::loadView() {
  auto table = std::make_shared<TableView>(Screen::applicationFrame(), style_);
  table->setDataSource(this);
  table->setDelegate(this);
  tableView_ = table;
  setView(std::move(table));
}

void TableViewController::viewWillAppear(Animated animated) {
  if (TableView* table = tableView()) {
    table->reloadData();
  }
}

}  // namespace ui
