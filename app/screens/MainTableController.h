#pragma once

#include "app/model/ScreenRows.h"
#include "platform/ui/TableViewController.h"

// The first screen: the daemon's status, manual mode, automatic mode with one row per schedule,
// the profiles, the ringer-switch bypass and the further items. It keeps the schedule rows in
// step with the automatic-mode switch and repaints when the daemon reports a new active schedule.
class MainTableController : public ui::TableViewController {
 public:
  // The section of the automatic mode, and its two fixed rows before the schedule rows.
  static constexpr int AutomaticSection = 2;
  static constexpr std::size_t FixedAutomaticRows = 2;

  // initWithDataSource.
  explicit MainTableController(SectionList& dataSource);
  ~MainTableController() override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  std::string titleForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  void accessoryButtonTappedForRowWithIndexPath(ui::TableView& tableView, ui::IndexPath place) override;

  void loadView() override;
  void viewWillAppear(ui::Animated animated) override;

  void RemoveSchedules();
  void AddSchedules();
  void ObserveAutomaticValueChangeNotification();
  void ObserveActiveScheduleChanged();

  // Shared with the rows that lead to it; kept for the life of the app.
  SectionList& dataSource;

 private:
  // Schedule rows in step with the automatic-mode setting, then the table reloaded.
  void setScheduleRows();
};
