#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

// A screen whose view is a table it feeds itself: it is the table's data source and delegate.
// It reloads the table each time it is about to appear, so a screen shows anew what deeper
// screens changed. Subclasses override the data-source and delegate calls they need.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  explicit TableViewController(TableViewStyle style = TableViewStyle::Plain) : style_(style) {}
  // A table kept by someone else (a row that reloads it later) asks nothing of a screen that is gone.
  ~TableViewController() override;

  TableViewStyle tableViewStyle() const { return style_; }
  // The screen's table: the one set with setTableView, else the view when it is a table, else
  // the first table inside the view; nullptr when there is none.
  TableView* tableView();
  void setTableView(std::shared_ptr<TableView> tableView) { tableView_ = std::move(tableView); }

  void loadView() override;
  void viewWillAppear(Animated animated) override;

  int numberOfRowsInSection(TableView& tableView, int section) override { return 0; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override {
    return nullptr;
  }

 private:
  TableViewStyle style_;
  std::shared_ptr<TableView> tableView_;
};

}  // namespace ui
