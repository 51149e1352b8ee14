#pragma once

#include <string>

#include "app/model/ScreenRows.h"
#include "platform/ui/TableViewController.h"

// The generic table screen: it shows a list of sections and hands selection to the rows. Every
// screen but the main screen and the two choice lists is one, or a subclass.
class BaseController : public ui::TableViewController {
 public:
  // An empty screen; subclasses fill it in.
  BaseController();
  // initWithDataSource: a grouped table titled title, showing dataSource.
  BaseController(SectionList dataSource, std::string title);

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  std::string titleForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  // Reloads the whole table, so that what deeper screens changed shows anew.
  void viewWillAppear(ui::Animated animated) override;

  SectionList dataSource;
};
