#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/model/ScreenRows.h"

namespace ui {
class DatePicker;
class Switch;
class TableView;
class TableViewCell;
class ViewController;
}  // namespace ui

class BaseDictionary;
class Profile;

// One row of a table screen: its label, the key of the value it shows or edits in its record,
// how it draws itself into a cell of the table, and what selecting it does: as a rule it opens
// the screen class it names (ScreenClasses.h) with its next list of sections. The row refers to
// its record, profile and next list; it owns none of them.
class BaseCell : public std::enable_shared_from_this<BaseCell> {
 public:
  static constexpr const char* BasicCellIdentifier = "BasicCell";
  static constexpr double DefaultHeight = 40;

  static std::shared_ptr<BaseCell> initWithTitle(std::string title);
  static std::shared_ptr<BaseCell> initWithTitle(std::string title, std::optional<std::string> nextControllerName,
                                                 SectionList nextDataSource);
  static std::shared_ptr<BaseCell> initWithTitle(std::string title, std::optional<std::string> nextControllerName,
                                                 SectionList nextDataSource, bool CreateSchedule);
  // Opens the profile's editor.
  static std::shared_ptr<BaseCell> initWithTitle(std::string title, Profile& profile);
  static std::shared_ptr<BaseCell> initSmallFontWithTitle(std::string title);

  BaseCell() = default;
  virtual ~BaseCell() = default;
  BaseCell(const BaseCell&) = delete;
  BaseCell& operator=(const BaseCell&) = delete;

  virtual std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table);
  virtual void accessoryButtonTapped(ui::ViewController& controller);
  virtual void cellSelected(ui::ViewController& controller);
  // No date; −1.
  virtual std::optional<double> getTime();
  virtual int getTimeInSeconds();
  virtual void switchMe(ui::Switch& control);
  virtual void setTime(ui::DatePicker& picker, ui::TableViewCell* cell);
  // 0 stands for the table's default height.
  virtual double getHeight();

  std::string cellIdentifier = BasicCellIdentifier;
  std::string title;
  std::string intTag;
  std::string boolTag;
  std::string dateTag;
  SectionList nextDataSource;
  bool CreateSchedule = false;
  Profile* profile = nullptr;
  bool smallfont = false;
  BaseDictionary* basedict = nullptr;
  std::optional<std::string> nextViewControllerClassName;

 protected:
  // The cell of this row's kind that the table can give again, or a new one; the row's own
  // drawing then sets everything it shows, so nothing of another row remains.
  std::shared_ptr<ui::TableViewCell> reusableCell(ui::TableView& table);
  // The disclosure indicator when the row opens a screen, else none.
  void setAccessory(ui::TableViewCell& cell) const;
  // Pushes the screen onto the navigation stack of the screen the row was selected on.
  static void push(ui::ViewController& controller, std::shared_ptr<ui::ViewController> screen);
};
