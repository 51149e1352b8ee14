#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/screens/BaseCell.h"

class Schedule;

// A row that shows one property of a schedule or profile as a label and its value, and opens the
// screen that changes it: the schedule's profile (this class), its repeat days, its name, a
// profile's name, and the profile of manual mode. The value is read from the record at every
// drawing, so what a deeper screen changed shows when the editor comes back into view.
class NameCell : public BaseCell {
 public:
  static std::shared_ptr<NameCell> initWithSchedule(Schedule& schedule, std::optional<std::string> nextControllerName,
                                                    SectionList nextDataSource);

  NameCell() { cellIdentifier = "NameCell"; }

  // "%@     %@" of the label and the value; always the disclosure indicator.
  std::shared_ptr<ui::TableViewCell> getTableViewCell(ui::TableView& table) override;
  // Opens the screen that changes the value.
  void cellSelected(ui::ViewController& controller) override;

  virtual std::string GetNameLabel();
  // Localized "None" when there is no record.
  virtual std::string GetName();

  // Not owned: the record outlives its rows.
  Schedule* schedule = nullptr;

 protected:
  template <typename Row>
  static std::shared_ptr<Row> made(Schedule* schedule, std::optional<std::string> nextControllerName,
                                   SectionList nextDataSource) {
    auto row = std::make_shared<Row>();
    row->schedule = schedule;
    row->nextViewControllerClassName = std::move(nextControllerName);
    row->nextDataSource = std::move(nextDataSource);
    return row;
  }
  // The screen the row opens; null opens nothing.
  virtual std::shared_ptr<ui::ViewController> nextScreen();
};

// The days on which a schedule starts.
class SceduleRepeatStringCell : public NameCell {
 public:
  static std::shared_ptr<SceduleRepeatStringCell> initWithSchedule(Schedule& schedule,
                                                                   std::optional<std::string> nextControllerName,
                                                                   SectionList nextDataSource);
  std::string GetNameLabel() override;
  std::string GetName() override;

 protected:
  std::shared_ptr<ui::ViewController> nextScreen() override;
};

// A schedule's name; opens the name editor.
class ScheduleNameCell : public NameCell {
 public:
  static std::shared_ptr<ScheduleNameCell> initWithSchedule(Schedule& schedule,
                                                            std::optional<std::string> nextControllerName,
                                                            SectionList nextDataSource);
  std::string GetNameLabel() override;
  std::string GetName() override;

 protected:
  std::shared_ptr<ui::ViewController> nextScreen() override;
};

// A profile's name; opens the name editor.
class ProfileNameCell : public NameCell {
 public:
  static std::shared_ptr<ProfileNameCell> initWithProfile(Profile& profile,
                                                          std::optional<std::string> nextControllerName,
                                                          SectionList nextDataSource);

  ProfileNameCell() { cellIdentifier = "ProfileNameCell"; }

  std::string GetNameLabel() override;
  std::string GetName() override;

  // Not owned.
  Profile* profileforName = nullptr;

 protected:
  std::shared_ptr<ui::ViewController> nextScreen() override;
};

// The profile of manual mode, on the main screen; opens the profile list for manual mode.
class ManualProfileCell : public NameCell {
 public:
  static std::shared_ptr<ManualProfileCell> init();

  ManualProfileCell() { cellIdentifier = "ManualProfileCell"; }

 protected:
  std::shared_ptr<ui::ViewController> nextScreen() override;
};
