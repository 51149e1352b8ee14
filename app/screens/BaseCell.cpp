/*
 * Builds the generic table row and gives it its default behaviour: drawing a titled cell, choosing
 * the accessory, and opening the next screen when selected. Every initWithTitle overload ends in
 * the four-argument one, which fills the fields; the profile and small-font variants then set one
 * field more. On selection, cellSelected tries three cases in a fixed order (make a new schedule,
 * open the profile editor, open the named screen class), and push puts the result on the
 * navigation stack. The time, switch and height methods are defaults for subclasses to override.
 */
#include "app/screens/BaseCell.h"

#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "app/screens/ScreenClasses.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

std::shared_ptr<BaseCell> BaseCell::initWithTitle(std::string title) {
  // No next screen, so the row only shows its title.
  return initWithTitle(std::move(title), std::nullopt, {});
}

std::shared_ptr<BaseCell> BaseCell::initWithTitle(std::string title, std::optional<std::string> nextControllerName,
                                                  SectionList nextDataSource) {
  return initWithTitle(std::move(title), std::move(nextControllerName), std::move(nextDataSource), false);
}

std::shared_ptr<BaseCell> BaseCell::initWithTitle(std::string title, std::optional<std::string> nextControllerName,
                                                  SectionList nextDataSource, bool CreateSchedule) {
  auto cell = std::make_shared<BaseCell>();
  cell->title = std::move(title);
  cell->nextViewControllerClassName = std::move(nextControllerName);
  cell->nextDataSource = std::move(nextDataSource);
  cell->CreateSchedule = CreateSchedule;
  return cell;
}

std::shared_ptr<BaseCell> BaseCell::initWithTitle(std::string title, Profile& profile) {
  // The class name gives the row a disclosure indicator and lets the accessory button open that
  // class by name; selecting the row still goes to the profile editor.
  auto cell = initWithTitle(std::move(title), "ProfileViewController", profile.ViewDataSource());
  cell->profile = &profile;
  return cell;
}

std::shared_ptr<BaseCell> BaseCell::initSmallFontWithTitle(std::string title) {
  auto cell = initWithTitle(std::move(title));
  cell->smallfont = true;
  return cell;
}

std::shared_ptr<ui::TableViewCell> BaseCell::reusableCell(ui::TableView& table) {
  std::shared_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(cellIdentifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(cellIdentifier);
  }
  return cell;
}

void BaseCell::setAccessory(ui::TableViewCell& cell) const {
  cell.setAccessoryType(nextViewControllerClassName ? ui::AccessoryType::DisclosureIndicator : ui::AccessoryType::None);
  cell.setHidesAccessoryWhenEditing(true);
}

std::shared_ptr<ui::TableViewCell> BaseCell::getTableViewCell(ui::TableView& table) {
  std::shared_ptr<ui::TableViewCell> cell = reusableCell(table);
  cell->setText(title);
  // A reused cell may come from a row of another font; every plain row sets its own.
  static const ui::Font plainFont = ui::TableViewCell(BasicCellIdentifier).font();
  cell->setFont(smallfont ? ui::Font::boldSystemFontOfSize(14) : plainFont);
  setAccessory(*cell);
  return cell;
}

void BaseCell::push(ui::ViewController& controller, std::shared_ptr<ui::ViewController> screen) {
  // Nothing happens when the screen could not be made or the controller is not inside a navigation
  // stack.
  if (screen && controller.navigationController() != nullptr) {
    controller.navigationController()->pushViewController(std::move(screen), ui::Animated::Yes);
  }
}

void BaseCell::accessoryButtonTapped(ui::ViewController& controller) {
  if (nextViewControllerClassName) {
    // Opens the class by name alone, without this row's next list.
    push(controller, NewScreen(*nextViewControllerClassName));
  }
}

void BaseCell::cellSelected(ui::ViewController& controller) {
  // A new schedule is made on every selection, and its list replaces whatever next list the row
  // held before.
  if (CreateSchedule) {
    std::shared_ptr<Schedule> schedule = Schedule::CreateNewSchedule();
    nextDataSource = schedule->ViewDataSource();
    push(controller, NewScheduleEditor(schedule));
    return;
  }
  // Checked before the class name, so a row built for a profile opens the profile editor rather
  // than ProfileViewController by name.
  if (profile != nullptr) {
    push(controller, NewProfileEditor(*profile));
    return;
  }
  if (!nextViewControllerClassName) {
    return;
  }
  // The row's title is passed along with its next list.
  push(controller, NewScreenWithDataSource(*nextViewControllerClassName, nextDataSource, title));
}

std::optional<double> BaseCell::getTime() { return std::nullopt; }

int BaseCell::getTimeInSeconds() { return -1; }

void BaseCell::switchMe(ui::Switch&) {}

void BaseCell::setTime(ui::DatePicker&, ui::TableViewCell*) {}

double BaseCell::getHeight() { return 0; }
