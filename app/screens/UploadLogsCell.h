#pragma once

#include <memory>
#include <string>

#include "app/screens/BaseCell.h"
#include "platform/ui/AlertView.h"

// The row of the "More" screen that sends the app's and the daemon's files to the log server, for
// diagnosis, after the person confirms. The steps run one after another on this thread, under a
// spinner, and an alert tells how it went.
class UploadLogsCell : public BaseCell, public ui::AlertViewDelegate {
 public:
  static constexpr const char* UploadLogsCellIdentifier = "UploadLogsCell";
  // A request without an answer.
  static constexpr int NoAnswerStatus = 0;

  static std::shared_ptr<UploadLogsCell> init();

  UploadLogsCell() { cellIdentifier = UploadLogsCellIdentifier; }

  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;
  // Asks first; index 0 ("Ok") of the answer sends, any other sends nothing.
  void cellSelected(ui::ViewController& screen) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  void UploadLogs();
  // The file name in directory; its status.
  int uploadFile(const std::string& name, const std::string& directory);
  // Sent a second time when the first answer is not 200; the last status.
  int uploadSystemInfo();
  // The file's text for the body; "" when it cannot be read.
  std::string generatePostDataForfile(const std::string& path);
  void presentDebugInfo(const std::string& message);

  // The screen on which the row was last selected; it may be gone since.
  std::weak_ptr<ui::ViewController> controller;

 private:
  // One request to the log server with the name as "file="; its status.
  int send(const std::string& name, const std::string& body);
};
