/*
 * Holds the demo's shared parts: the application delegate that builds the window, status
 * reporting, the table controller that answers the table from a build function, and helpers that
 * make rows and format times. DemoTableController calls build_ when the table asks for the section
 * count and caches the result in sections_. The row, header, height and selection callbacks read
 * that cache, turning out-of-range places into null, an empty header, zero height or no action.
 * Row closures draw into reusable cells, so each sets what it shows.
 */
#include "platform/ui/demo/DemoScreens.h"

#include <cstdio>

#include "platform/Clock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"

namespace demo {
namespace {

// Marks the switch added to a reused cell, so a later draw finds it instead of adding a second.
constexpr int SwitchTag = 996;

class DemoDelegate : public ui::ApplicationDelegate {
 public:
  explicit DemoDelegate(std::string picturesDirectory) : picturesDirectory_(std::move(picturesDirectory)) {}

  // Registers glyphs for the two picture files, seeds the state with a fixed alarm and reminder,
  // and shows a navigation controller on the first screen in a new key window that window_ keeps
  // alive.
  void applicationDidFinishLaunching(ui::Application& application) override {
    ui::Image::setGlyphForFileName("On.png", "\u25CF", "*");
    ui::Image::setGlyphForFileName("Off.png", "\u25CB", "o");
    auto state = std::make_shared<DemoState>();
    state->picturesDirectory = picturesDirectory_;
    state->alarm = platform::makeLocalTime(2024, 6, 18, 7, 30, 0);
    state->reminder = platform::makeLocalTime(2024, 6, 18, 18, 0, 0);
    window_ = std::make_shared<ui::Window>(ui::Screen::bounds());
    window_->setRootViewController(std::make_shared<ui::NavigationController>(makeRootScreen(state)));
    window_->makeKeyAndVisible();
  }

 private:
  std::string picturesDirectory_;
  std::shared_ptr<ui::Window> window_;
};

}  // namespace

void DemoState::report(std::string what) {
  status = std::move(what);
  // Posts with this state as the sender; observers reload their tables.
  ui::NotificationCenter::defaultCenter().postNotification("DemoStatusChanged", this);
}

DemoTableController::DemoTableController(std::string title, ui::TableViewStyle style,
                                         std::function<std::vector<DemoSection>()> build)
    : ui::TableViewController(style), build_(std::move(build)) {
  setTitle(std::move(title));
}

int DemoTableController::numberOfSectionsInTableView(ui::TableView&) {
  // Rebuilding here, when the section count is asked for, is what refreshes sections_ for every
  // other callback.
  sections_ = build_();
  return static_cast<int>(sections_.size());
}

int DemoTableController::numberOfRowsInSection(ui::TableView&, int section) {
  return section < static_cast<int>(sections_.size())
             ? static_cast<int>(sections_[static_cast<std::size_t>(section)].rows.size())
             : 0;
}

const DemoRow* DemoTableController::row(ui::IndexPath place) const {
  if (place.section >= static_cast<int>(sections_.size())) {
    return nullptr;
  }
  const auto& rows = sections_[static_cast<std::size_t>(place.section)].rows;
  // Past the end of either the sections or the rows gives null.
  return place.row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(place.row)] : nullptr;
}

std::shared_ptr<ui::TableViewCell> DemoTableController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              ui::IndexPath place) {
  const DemoRow* shown = row(place);
  if (shown == nullptr) {
    return nullptr;
  }
  // Reuses a queued cell with the row's identifier when there is one, else makes a new cell.
  auto cell = table.dequeueReusableCell(shown->identifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(shown->identifier);
  }
  if (shown->draw) {
    shown->draw(*cell);
  }
  return cell;
}

std::string DemoTableController::titleForHeaderInSection(ui::TableView&, int section) {
  return section < static_cast<int>(sections_.size()) ? sections_[static_cast<std::size_t>(section)].header : "";
}

double DemoTableController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath place) {
  const DemoRow* shown = row(place);
  return shown != nullptr ? shown->height : 0;
}

void DemoTableController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath place) {
  const DemoRow* shown = row(place);
  if (shown != nullptr && shown->onSelected) {
    // A copy: the action may reload the table, which rebuilds the rows.
    auto action = shown->onSelected;
    action();
  }
}

std::string formatTime(double date, bool withDay) {
  static const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  platform::LocalTime local = platform::localTime(date);
  // 24-hour to 12-hour: hour 0 gives 12 AM, 12 gives 12 PM, 19 gives 7 PM.
  int hour = local.hour % 12 == 0 ? 12 : local.hour % 12;
  char text[48];
  if (withDay) {
    // (weekday + 6) % 7 shifts the index down one with wraparound: weekday 1 gives Sun, weekday 0
    // gives Sat.
    std::snprintf(text, sizeof text, "%s %02d/%02d %02d:%02d %s", weekdays[(local.weekday + 6) % 7], local.month,
                  local.day, hour, local.minute, local.hour < 12 ? "AM" : "PM");
  } else {
    // Hour 19 and minute 5 give "07:05 PM".
    std::snprintf(text, sizeof text, "%02d:%02d %s", hour, local.minute, local.hour < 12 ? "AM" : "PM");
  }
  return text;
}

DemoRow switchRow(std::string title, bool& value, std::shared_ptr<DemoState> state) {
  DemoRow row;
  row.identifier = "Switch";
  // value is captured by reference, so the bool must outlive the row; the root screen passes
  // fields of the state that these closures also hold.
  row.draw = [title, &value, state](ui::TableViewCell& cell) {
    cell.setText(title);
    cell.setSelectionStyle(ui::SelectionStyle::None);
    auto* toggle = cell.viewWithTag<ui::Switch>(SwitchTag);
    if (toggle == nullptr) {
      auto made = std::make_shared<ui::Switch>(ui::Rect{200, 10, 100, 28});
      made->setTag(SwitchTag);
      cell.addSubview(made);
      toggle = made.get();
    }
    toggle->setOn(value);
    // Reassigned on each draw so a reused switch writes this row's value, not that of the last row
    // drawn into the cell.
    toggle->onValueChanged = [title, &value, state](ui::Switch& changed) {
      value = changed.isOn();
      state->report(title + (value ? " on" : " off"));
    };
  };
  return row;
}

DemoRow plainRow(std::function<std::string()> text, std::function<void()> onSelected, ui::AccessoryType accessory) {
  DemoRow row;
  row.draw = [text, accessory](ui::TableViewCell& cell) {
    cell.setText(text());
    cell.setAccessoryType(accessory);
    // Clears any image a reused cell still carries.
    cell.setImage(nullptr);
  };
  row.onSelected = std::move(onSelected);
  return row;
}

std::unique_ptr<ui::ApplicationDelegate> makeDemoDelegate(std::string picturesDirectory) {
  return std::make_unique<DemoDelegate>(std::move(picturesDirectory));
}

}  // namespace demo
