#include "platform/ui/TableViewController.h"

namespace ui {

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
