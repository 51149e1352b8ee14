#pragma once

#include <memory>
#include <string>

#include "app/screens/BaseCell.h"
#include "platform/ui/AlertView.h"

// The ringer-switch bypass row: it offers to install or remove the bypass, as the daemon last
// reported, and asks for confirmation before it tells the daemon.
class FixSilentSwitch : public BaseCell, public ui::AlertViewDelegate {
 public:
  static std::shared_ptr<FixSilentSwitch> init();

  FixSilentSwitch() { cellIdentifier = "FixSilentSwitch"; }
  ~FixSilentSwitch() override;

  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;
  void cellSelected(ui::ViewController& controller) override;
  // Index 0, "Ok", tells the daemon; any other answer does nothing.
  void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
  void SetTitle();
  std::string GetMessageBody() const;
  std::string GetPostNotification() const;
  void ObserveStatusChangeNotification();

  // The cell it last drew into.
  std::shared_ptr<ui::TableViewCell> cell;

 private:
  // The daemon's bypass state as the model last read it.
  bool isBypassed() const;
};
