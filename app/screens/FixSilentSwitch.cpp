/*
 * Implements the row that installs or removes the ringer-switch bypass by asking the daemon
 * instead of changing anything itself. Its title, confirmation text and outgoing notification all
 * follow the daemon state the model last read. Once the user confirms, an inter-process
 * notification goes out; when the in-app notification that the change is done arrives, the row
 * rereads the state and retitles its kept cell.
 */
#include "app/screens/FixSilentSwitch.h"

#include "app/model/InAppNotifications.h"
#include "app/model/Model.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TerminalApplication.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"

std::shared_ptr<FixSilentSwitch> FixSilentSwitch::init() {
  auto made = std::make_shared<FixSilentSwitch>();
  ui::NotificationCenter::defaultCenter().addObserver(
      made.get(), ByPassSilentSwitchFixDoneInAppNotification,
      [row = made.get()](const ui::Notification&) { row->ObserveStatusChangeNotification(); });
  return made;
}

FixSilentSwitch::~FixSilentSwitch() {
  ui::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

std::shared_ptr<ui::TableViewCell> FixSilentSwitch::getTableViewCell(ui::TableView&) {
  cell = std::make_shared<ui::TableViewCell>(cellIdentifier);
  SetTitle();
  return cell;
}

bool FixSilentSwitch::isBypassed() const {
  return Model::GetModel().GetBoolValueFromDaemon(ByPassSilentSwitchStatusKey);
}

void FixSilentSwitch::SetTitle() {
  if (!cell) {
    return;
  }
  // Refreshed first, so the title shows the daemon's current state; GetMessageBody and
  // GetPostNotification then use that same read.
  Model::GetModel().RefreshDaemonDictionary();
  cell->setText(ui::localizedString(isBypassed() ? "Enable iPhone Silent Switch" : "Disable/Bypass Silent Switch"));
}

// The returned key is looked up in the localized strings by cellSelected.
std::string FixSilentSwitch::GetMessageBody() const { return isBypassed() ? "UnfixMessage" : "FixMessage"; }

std::string FixSilentSwitch::GetPostNotification() const {
  return isBypassed() ? ByPassSilentSwitchOffNotification : ByPassSilentSwitchOnNotification;
}

void FixSilentSwitch::cellSelected(ui::ViewController&) {
  // The row itself is the alert's delegate, so the answer comes back to
  // alertViewClickedButtonAtIndex.
  auto alert = std::make_shared<ui::AlertView>("", ui::localizedString(GetMessageBody()), this, "Ok",
                                               std::vector<std::string>{"Cancel"});
  alert->show();
}

void FixSilentSwitch::alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex == 0) {
    BaseDictionary::PostInterProcessNotification(GetPostNotification());
  }
}

void FixSilentSwitch::ObserveStatusChangeNotification() {
  SetTitle();
  ui::setNeedsRepaint();
}
