/*
 * Builds the "More" screen's outbound rows from the deployment settings and handles taps on them.
 * Each address row keeps a label and the address to open; when the deployment gives no address,
 * the address is empty and tapping the row does nothing. The status-icon row has no address.
 * Tapping it flips the stored setting, posts the matching notification and relabels the cell that
 * getTableViewCell drew last.
 */
#include "app/screens/SendEmailCell.h"

#include "app/model/BaseDictionary.h"
#include "app/model/Model.h"
#include "app/screens/DeploymentSettings.h"
#include "platform/HttpClient.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"

namespace {

std::shared_ptr<SendEmailCell> rowFor(std::string label, std::optional<std::string> address) {
  auto row = std::make_shared<SendEmailCell>();
  row->label = std::move(label);
  // With no address the row stores "", which cellSelected treats as nothing to open.
  row->UrlString = address.value_or("");
  return row;
}

std::string statusIconLabel(bool isStatusIconDisabled) {
  // The label offers the opposite of the current state: when the icon is disabled, the row reads
  // "Enable Status Icon".
  return ui::localizedString(isStatusIconDisabled ? "Enable Status Icon" : "Remove Status Icon");
}

}  // namespace

std::shared_ptr<SendEmailCell> SendEmailCell::initForEmail() {
  const std::optional<std::string>& address = GetDeploymentSettings().supportMailAddress;
  std::optional<std::string> mail;
  if (address) {
    // "mailto:" and the address, as mail programs read it; the identifier is encoded so that no
    // character of it can end the body or add a field.
    mail = "mailto:" + *address + "?subject=Feedback&body=UID%3D" +
           platform::percentEncoded(ui::Device::currentDevice().uniqueIdentifier());
  }
  return rowFor(ui::localizedString("Contact Us"), mail);
}

std::shared_ptr<SendEmailCell> SendEmailCell::initForTwitter() {
  return rowFor(ui::localizedString("Follow our tweets!"), GetDeploymentSettings().shortMessagePage);
}

std::shared_ptr<SendEmailCell> SendEmailCell::initForFaq() {
  return rowFor("FAQ", GetDeploymentSettings().questionsPage);
}

std::shared_ptr<SendEmailCell> SendEmailCell::initForDisableStatusIcon() {
  // The label is taken from the setting as stored when the row is built.
  auto row = rowFor(statusIconLabel(Model::GetModel().GetBoolValue(DisableStatusIconKey)), std::nullopt);
  row->disableStatusIcon = true;
  return row;
}

std::shared_ptr<ui::TableViewCell> SendEmailCell::getTableViewCell(ui::TableView& table) {
  cell = reusableCell(table);
  cell->setText(label);
  setAccessory(*cell);
  return cell;
}

void SendEmailCell::cellSelected(ui::ViewController&) {
  if (disableStatusIcon) {
    HandleDisableIcon();
    return;
  }
  ui::Application* application = ui::Application::sharedApplication();
  // Nothing opens when the row has no address or when there is no application object.
  if (!UrlString.empty() && application != nullptr) {
    // The front end repaints the whole screen after the key that led here.
    (void)application->openURL(UrlString);
  }
}

void SendEmailCell::HandleDisableIcon() {
  Model& model = Model::GetModel();
  // Example: a stored false becomes true, the disable notification is posted and the label changes
  // to "Enable Status Icon".
  bool isStatusIconDisabled = !model.GetBoolValue(DisableStatusIconKey);
  // Written first: the daemon reads the setting when it hears the notification.
  model.SetBoolValue(DisableStatusIconKey, isStatusIconDisabled);
  BaseDictionary::PostInterProcessNotification(isStatusIconDisabled ? DisableStatusIconNotification
                                                                    : EnableStatusIconNotification);
  label = statusIconLabel(isStatusIconDisabled);
  // Only a cell already drawn is relabelled; otherwise the new label shows the next time the row
  // is drawn.
  if (cell) {
    cell->setText(label);
  }
}
