/*
 * Runs the main screen: a grouped table whose sections come from the list it was given, where the
 * automatic section shows schedule rows only while automatic mode is on. The fixed rows at the
 * head of that section stay; setScheduleRows removes every row past them and, when the mode is
 * enabled, appends fresh rows from Schedule::CellsForSchedule. The rows are recomputed when the
 * screen is about to appear and when the automatic setting changes. The table reloads on that
 * change and on an active-schedule change, but only once the view is loaded.
 */
#include "app/screens/MainTableController.h"

#include "app/model/InAppNotifications.h"
#include "app/model/Model.h"
#include "app/model/Schedule.h"
#include "app/screens/BaseCell.h"
#include "app/screens/Section.h"
#include "app/screens/SectionTable.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/TerminalApplication.h"
#include "shared/Keys.h"

MainTableController::MainTableController(SectionList& dataSource)
    : ui::TableViewController(ui::TableViewStyle::Grouped), dataSource(dataSource) {
  setTitle(ui::localizedString("Calmora"));
  ui::NotificationCenter& center = ui::NotificationCenter::defaultCenter();
  center.addObserver(this, AutomaticValueChangedInAppNotification,
                     [this](const ui::Notification&) { ObserveAutomaticValueChangeNotification(); });
  center.addObserver(this, ActiveScheduleChangedInAppNotification,
                     [this](const ui::Notification&) { ObserveActiveScheduleChanged(); });
  // Sets the schedule rows for the current setting right away; the view is not loaded yet, so no
  // reload happens.
  ObserveAutomaticValueChangeNotification();
}

MainTableController::~MainTableController() {
  // Both observers capture this; removing them here keeps their callbacks from reaching a
  // destroyed screen.
  ui::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

int MainTableController::numberOfSectionsInTableView(ui::TableView&) {
  return SectionTable::numberOfSections(dataSource);
}

int MainTableController::numberOfRowsInSection(ui::TableView&, int section) {
  return SectionTable::numberOfRows(dataSource, section);
}

std::shared_ptr<ui::TableViewCell> MainTableController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              ui::IndexPath place) {
  return SectionTable::cell(dataSource, tableView, place);
}

std::string MainTableController::titleForHeaderInSection(ui::TableView&, int section) {
  return SectionTable::header(dataSource, section);
}

double MainTableController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath place) {
  return SectionTable::height(dataSource, place);
}

void MainTableController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath place) {
  if (BaseCell* row = SectionTable::rowAt(dataSource, place)) {
    std::shared_ptr<BaseCell> held = row->shared_from_this();
    held->cellSelected(*this);
  }
}

// The row is held while its accessoryButtonTapped runs, as with selection.
void MainTableController::accessoryButtonTappedForRowWithIndexPath(ui::TableView&, ui::IndexPath place) {
  if (BaseCell* row = SectionTable::rowAt(dataSource, place)) {
    std::shared_ptr<BaseCell> held = row->shared_from_this();
    held->accessoryButtonTapped(*this);
  }
}

void MainTableController::loadView() {
  (void)Model::GetModel();
  ui::TableViewController::loadView();
}

void MainTableController::viewWillAppear(ui::Animated animated) {
  // The schedule rows are set before the base class handles the appearance, so the table already
  // sees them.
  setScheduleRows();
  ui::TableViewController::viewWillAppear(animated);
}

void MainTableController::RemoveSchedules() {
  // A list without the automatic section has no schedule rows to touch.
  if (dataSource.size() <= AutomaticSection) {
    return;
  }
  Section& automatic = *dataSource[AutomaticSection];
  if (automatic.cellCount() <= FixedAutomaticRows) {
    return;
  }
  // Collected first and removed in one call, since removing by index inside the loop would shift
  // later rows and skip some. For example, with the fixed rows followed by three schedule rows,
  // the three are collected and the section ends with its fixed rows only.
  std::vector<CellPointer> scheduleRows;
  for (std::size_t index = FixedAutomaticRows; index < automatic.cellCount(); ++index) {
    scheduleRows.push_back(automatic.cellAtIndex(index));
  }
  automatic.removeObjectsInArray(scheduleRows);
}

void MainTableController::AddSchedules() {
  // Old schedule rows go first, so the rows appended below are never doubled with stale ones.
  RemoveSchedules();
  if (dataSource.size() <= AutomaticSection) {
    return;
  }
  Section& automatic = *dataSource[AutomaticSection];
  if (automatic.cellCount() > FixedAutomaticRows) {
    return;
  }
  // Fetched anew each time, so schedules added or deleted since show as they are now.
  for (const CellPointer& scheduleRow : Schedule::CellsForSchedule()) {
    automatic.addCell(scheduleRow);
  }
}

void MainTableController::setScheduleRows() {
  if (Model::GetModel().GetBoolValue(AutomaticEnabledKey)) {
    AddSchedules();
  } else {
    RemoveSchedules();
  }
}

void MainTableController::ObserveAutomaticValueChangeNotification() {
  setScheduleRows();
  // Reloading never loads the view: before the screen shows, there is no table to reload.
  if (isViewLoaded()) {
    if (ui::TableView* table = tableView()) {
      table->reloadData();
    }
  }
  ui::setNeedsRepaint();
}

// The rows stay as they are; the reload only draws each of them again.
void MainTableController::ObserveActiveScheduleChanged() {
  if (isViewLoaded()) {
    if (ui::TableView* table = tableView()) {
      table->reloadData();
    }
  }
  ui::setNeedsRepaint();
}
