/*
 * Shows the daemon's active profile in the main screen's first row, reloading the daemon's state
 * before each title is set. init subscribes the new row to the status-change notification under
 * its own address, and the destructor removes that subscription by the same address. The title is
 * refreshed when a notification arrives, when the row is tapped and when it is drawn.
 */
#include "app/screens/StatusCell.h"

#include "app/model/InAppNotifications.h"
#include "app/model/Model.h"
#include "app/model/Profile.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TerminalApplication.h"

std::shared_ptr<StatusCell> StatusCell::init() {
  auto made = std::make_shared<StatusCell>();
  ui::NotificationCenter::defaultCenter().addObserver(
      made.get(), AppStatusChangedInAppNotification,
      [row = made.get()](const ui::Notification&) { row->ObserveStatusChangeNotification(); });
  return made;
}

StatusCell::~StatusCell() { ui::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this)); }

std::shared_ptr<ui::TableViewCell> StatusCell::getTableViewCell(ui::TableView& table) {
  cell = reusableCell(table);
  cell->setAccessoryType(ui::AccessoryType::None);
  SetTitle();
  return cell;
}

void StatusCell::cellSelected(ui::ViewController&) { SetTitle(); }

void StatusCell::ObserveStatusChangeNotification() {
  SetTitle();
  // The daemon's report arrives from the bus, not from a key: the screen must repaint by itself.
  ui::setNeedsRepaint();
}

void StatusCell::SetTitle() {
  // Before the first drawing there is no cell, so notifications and taps change nothing on screen.
  if (!cell) {
    return;
  }
  Model& model = Model::GetModel();
  // Reloaded first so that the name shown comes from the daemon's latest state.
  model.RefreshDaemonDictionary();
  cell->setText(ui::localizedString("Active Profile :") + " " + Profile::GetCurrentProfileName());
}
