#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/screens/BaseCell.h"

namespace ui {
class View;
}

// The "Ends" row of manual mode: the end date, shown as "Today at", "Tomorrow at", a weekday
// form or "Occurs in past". When manual mode is switched on it sets the end three hours ahead
// and only then tells the daemon, so the daemon reads the new end with the switch.
class ManualTimeCell : public BaseCell {
 public:
  static constexpr double ManualModeLength = 10800;

  static std::shared_ptr<ManualTimeCell> initWithTitle(std::string title, std::string dateTag, BaseDictionary& dict);
  static std::shared_ptr<ManualTimeCell> initWithTitle(std::string title, std::optional<std::string> nextControllerName,
                                                       SectionList nextDataSource, std::string dateTag,
                                                       BaseDictionary& dict);

  ManualTimeCell() { cellIdentifier = "ManualTimeCell"; }
  ~ManualTimeCell() override;

  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;
  // The stored end; now when there is none.
  std::optional<double> getTime() override;
  int getTimeInSeconds() override;
  void setTime(ui::DatePicker& picker, ui::TableViewCell* cell) override;
  virtual std::string getTimeString();
  void ObserveManualModeOn();

 protected:
  // The row's text: its title, the given blanks, and the time.
  std::string textWithTime(const std::string& blanks);

  // The table it last drew into; gone with its screen.
  std::weak_ptr<ui::View> myTableView;

 private:
  bool isObserving_ = false;
};
