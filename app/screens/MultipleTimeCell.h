#pragma once

#include <memory>
#include <string>

#include "app/screens/BaseCell.h"
#include "platform/ui/Geometry.h"

class Schedule;

namespace ui {
class Label;
}

// One schedule on the main screen, in three lines: its name; its days and times; its profile.
// Its picture tells whether it is active (as the daemon reports), enabled or off.
class MultipleTimeCell : public BaseCell {
 public:
  static constexpr int rowOffset = 10;
  static constexpr int rowHeight = 15;
  static constexpr int firstWidth = 60;
  static constexpr int centerWidth = 220;
  static constexpr int lastWidth = 220;
  static constexpr const char* ScheduleOnImagePath = "/Applications/Hushwell.app/ScheduleOn.png";
  static constexpr const char* ScheduleOffImagePath = "/Applications/Hushwell.app/ScheduleOff.png";
  static constexpr const char* ScheduleActiveImagePath = "/Applications/Hushwell.app/ScheduleActive.png";

  static std::shared_ptr<MultipleTimeCell> initWithSchedule(std::shared_ptr<Schedule> schedule);

  MultipleTimeCell() { cellIdentifier = "MultipleTimeCell"; }

  double getHeight() override { return 65; }
  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;
  void cellSelected(ui::ViewController& controller) override;

  ui::Rect getRectForRow(int row, int col) const;
  void addLabelAtRow(int row, int col, ui::TableViewCell& cell);
  void updateLabelWithRow(int row, int col, ui::TableViewCell& cell);
  static std::shared_ptr<ui::Label> newLabelWithPrimaryColor(ui::Color primaryColor, ui::Color selectedColor,
                                                             double fontSize, bool bold, ui::Rect frame);
  std::string GetStringAtRow(int row, int col);
  std::string GetOnOffImagePath();
  std::string getTimeString();

  std::shared_ptr<Schedule> schedule;

 private:
  int tagOf(int row, int col) const;
};

// The terminal shows each schedule picture as a glyph of its own.
void InstallScheduleGlyphs();
