#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/screens/ManualTimeCell.h"

// The "Starts" and "Ends" rows of a schedule: a time of day stored as seconds after midnight.
class ScheduleTimeCell : public ManualTimeCell {
 public:
  static std::shared_ptr<ScheduleTimeCell> initWithTitle(std::string title,
                                                         std::optional<std::string> nextControllerName,
                                                         SectionList nextDataSource, std::string intTag,
                                                         BaseDictionary& dict);

  ScheduleTimeCell() { cellIdentifier = "ScheduleTimeCell"; }

  int getTimeInSeconds() override;
  // Today at the stored time of day.
  std::optional<double> getTime() override;
  std::string getTimeString() override;
  void setTime(ui::DatePicker& picker, ui::TableViewCell* cell) override;
};
