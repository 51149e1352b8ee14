/*
 * TestTableController answers every data-source and delegate call from its sections vector, so
 * rows can be changed in place between reloads. It counts cell requests, cells created and
 * appearances, and logs selections and switch flips. Cells are reused by identifier. A row's
 * switch is found again through SwitchTag, so a reused cell never gains a second switch.
 * TestWindow makes a navigation stack the key window's root and drains the autorelease pool when
 * it goes.
 */
#pragma once

// Small screens for the toolkit's own tests: a table fed from plain data that records what the
// toolkit asked and told it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ReleasePool.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/Window.h"

namespace ui::testing {

// Marks the switch a cell was given, so that viewWithTag can find it again after the cell is
// reused.
constexpr int SwitchTag = 996;

struct TestRow {
  // Every row shares the identifier "Row" and so one reuse queue, unless identifier is changed
  // after construction.
  TestRow(std::string rowText, AccessoryType rowAccessory = AccessoryType::None, bool withSwitch = false,
          bool on = false, double rowHeight = 0)
      : text(std::move(rowText)), accessory(rowAccessory), hasSwitch(withSwitch), isOn(on), height(rowHeight) {}

  std::string text;
  AccessoryType accessory = AccessoryType::None;
  bool hasSwitch = false;
  bool isOn = false;
  double height = 0;
  std::string identifier = "Row";
  // Runs after the selection has been appended to selections.
  std::function<void()> onSelected;
};

struct TestSection {
  std::string header;
  std::vector<TestRow> rows;
};

class TestTableController : public TableViewController {
 public:
  TestTableController(std::string title, std::vector<TestSection> content,
                      TableViewStyle style = TableViewStyle::Grouped)
      : TableViewController(style), sections(std::move(content)) {
    setTitle(std::move(title));
  }

  // None of these callbacks check their indices, so section and row must lie within the counts
  // given here.
  int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
  int numberOfRowsInSection(TableView&, int section) override {
    return static_cast<int>(sections[static_cast<std::size_t>(section)].rows.size());
  }
  std::string titleForHeaderInSection(TableView&, int section) override {
    return sections[static_cast<std::size_t>(section)].header;
  }
  double heightForRowAtIndexPath(TableView&, IndexPath place) override { return row(place).height; }

  // cellRequests counts every call, while cellsMade counts only the calls where the queue had no
  // cell. When both counts rise together, no reuse happened.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath place) override {
    ++cellRequests;
    const TestRow& data = row(place);
    auto cell = table.dequeueReusableCell(data.identifier);
    if (!cell) {
      cell = std::make_shared<TableViewCell>(data.identifier);
      ++cellsMade;
    }
    cell->setText(data.text);
    cell->setAccessoryType(data.accessory);
    if (data.hasSwitch) {
      auto* toggle = cell->viewWithTag<Switch>(SwitchTag);
      if (toggle == nullptr) {
        auto made = std::make_shared<Switch>(Rect{200, 10, 100, 28});
        made->setTag(SwitchTag);
        cell->addSubview(made);
        toggle = made.get();
      }
      // The handler is replaced on every fill. A reused cell's switch therefore reports the place
      // it shows now, not the place it was made for.
      toggle->setOn(data.isOn);
      toggle->onValueChanged = [this, place](Switch& changed) {
        // Writing the state back into the row keeps it when the cell is filled again later.
        row(place).isOn = changed.isOn();
        switchChanges.emplace_back(place, changed.isOn());
      };
    }
    return cell;
  }

  void didSelectRowAtIndexPath(TableView&, IndexPath place) override {
    // The selection is recorded before the callback runs, so the callback can already see its own
    // selection.
    selections.push_back(place);
    if (row(place).onSelected) {
      row(place).onSelected();
    }
  }

  void viewWillAppear(Animated animated) override {
    // Counted before the base class runs, so a test sees the call even if the base class does
    // more.
    ++appearances;
    TableViewController::viewWillAppear(animated);
  }

  // Returns a reference, so edits made by the switch handler or by a test persist in sections.
  TestRow& row(IndexPath place) {
    return sections[static_cast<std::size_t>(place.section)].rows[static_cast<std::size_t>(place.row)];
  }

  std::vector<TestSection> sections;
  int cellRequests = 0;
  int cellsMade = 0;
  int appearances = 0;
  std::vector<IndexPath> selections;
  std::vector<std::pair<IndexPath, bool>> switchChanges;
};

// A key window showing a navigation stack rooted at the given screen.
struct TestWindow {
  explicit TestWindow(std::shared_ptr<ViewController> root)
      : window(std::make_shared<Window>()), navigation(std::make_shared<NavigationController>(std::move(root))) {
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
  // The pool is drained in the body, before window and navigation release their references.
  ~TestWindow() { drainAutoreleasePool(); }

  std::shared_ptr<Window> window;
  std::shared_ptr<NavigationController> navigation;
};

// For example, numberedRows(3) gives the rows "Row 0", "Row 1" and "Row 2", each with default
// settings.
inline std::vector<TestRow> numberedRows(int count, const std::string& prefix = "Row ") {
  std::vector<TestRow> rows;
  for (int i = 0; i < count; ++i) {
    rows.push_back({prefix + std::to_string(i)});
  }
  return rows;
}

}  // namespace ui::testing
