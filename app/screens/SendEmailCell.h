#pragma once

#include <memory>
#include <string>

#include "app/screens/BaseCell.h"

// A row of the "More" screen that leaves the app: it opens the support mail, one of the makers'
// web pages, or (the status-icon row) switches the daemon's status-bar icon off or on.
class SendEmailCell : public BaseCell {
 public:
  static constexpr const char* SendEmailCellIdentifier = "SendEmailCell";

  // A new mail to the support address, the device's identifier in its body.
  static std::shared_ptr<SendEmailCell> initForEmail();
  static std::shared_ptr<SendEmailCell> initForTwitter();
  static std::shared_ptr<SendEmailCell> initForFaq();
  static std::shared_ptr<SendEmailCell> initForDisableStatusIcon();

  SendEmailCell() { cellIdentifier = SendEmailCellIdentifier; }

  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;
  // Opens UrlString, or toggles the status icon.
  void cellSelected(ui::ViewController& controller) override;
  // Stores the negated "DisableStatusIcon", tells the daemon and shows the row's new text.
  void HandleDisableIcon();

  // The address opened; "" when the deployment names none, and the row then opens nothing.
  std::string UrlString;
  std::string label;
  bool disableStatusIcon = false;
  // The cell it last drew into.
  std::shared_ptr<ui::TableViewCell> cell;
};
