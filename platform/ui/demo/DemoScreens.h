#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/TableViewController.h"

// A few screens of made-up settings that use every widget of the toolkit. They change only
// their own state; the first row tells what happened last.
namespace demo {

struct DemoState {
  bool isAirplaneOn = false;
  bool isDoNotDisturbOn = false;
  std::set<int> days;  // 0 = Sunday
  double alarm = 0;
  double reminder = 0;
  std::string name;
  std::string status = "Ready";
  std::string picturesDirectory;

  // Sets the status and posts "DemoStatusChanged", on which the first screen redraws.
  void report(std::string what);
};

// A row: how it draws into its cell and what selecting it does.
struct DemoRow {
  std::string identifier = "Basic";
  std::function<void(ui::TableViewCell&)> draw;
  std::function<void()> onSelected;
  double height = 0;
};

struct DemoSection {
  std::string header;
  std::vector<DemoRow> rows;
};

// A table screen whose sections are built afresh on every reload.
class DemoTableController : public ui::TableViewController {
 public:
  DemoTableController(std::string title, ui::TableViewStyle style, std::function<std::vector<DemoSection>()> build);

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  std::string titleForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath place) override;

 private:
  const DemoRow* row(ui::IndexPath place) const;

  std::function<std::vector<DemoSection>()> build_;
  std::vector<DemoSection> sections_;
};

std::string formatTime(double date, bool withDay);
DemoRow switchRow(std::string title, bool& value, std::shared_ptr<DemoState> state);
DemoRow plainRow(std::function<std::string()> text, std::function<void()> onSelected,
                 ui::AccessoryType accessory = ui::AccessoryType::None);

std::shared_ptr<ui::ViewController> makeRootScreen(std::shared_ptr<DemoState> state);
std::shared_ptr<ui::ViewController> makeDaysScreen(std::shared_ptr<DemoState> state);
std::shared_ptr<ui::ViewController> makePickerScreen(std::shared_ptr<DemoState> state, bool isReminder);
std::shared_ptr<ui::ViewController> makeNameScreen(std::shared_ptr<DemoState> state);
std::shared_ptr<ui::ViewController> makeLongListScreen(std::shared_ptr<DemoState> state);
std::shared_ptr<ui::ViewController> makeAboutScreen();

std::unique_ptr<ui::ApplicationDelegate> makeDemoDelegate(std::string picturesDirectory);

}  // namespace demo
