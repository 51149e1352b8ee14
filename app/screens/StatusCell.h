#pragma once

#include <memory>

#include "app/screens/BaseCell.h"

// The first row of the main screen: the profile the daemon has applied. It reads the daemon's
// state anew when the daemon reports a change, when it is selected and when it is drawn.
class StatusCell : public BaseCell {
 public:
  static std::shared_ptr<StatusCell> init();

  StatusCell() { cellIdentifier = "StatusCell"; }
  ~StatusCell() override;

  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;
  void cellSelected(ui::ViewController& controller) override;
  void ObserveStatusChangeNotification();
  void SetTitle();

  // The cell it last drew into.
  std::shared_ptr<ui::TableViewCell> cell;
};
