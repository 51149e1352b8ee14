#pragma once

#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;

struct IndexPath {
  int section = 0;
  int row = 0;
  auto operator<=>(const IndexPath&) const = default;
};

// Where the table's rows come from.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView& tableView) { return 1; }
  virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
  // A cell for the row, made or taken with dequeueReusableCell; nullptr shows an empty row.
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) = 0;
  // The section's header; "" shows none.
  virtual std::string titleForHeaderInSection(TableView& tableView, int section) { return {}; }
};

// What the table tells about the person's actions, and asks about row heights.
class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  // Points; 0 (or less) stands for the table's rowHeight.
  virtual double heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) { return 0; }
  virtual void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
  virtual void accessoryButtonTappedForRowWithIndexPath(TableView& tableView, IndexPath indexPath) {}
};

enum class TableViewStyle { Plain, Grouped };
enum class ScrollPosition { None, Top, Middle, Bottom };

// A list of sections of rows. reloadData asks the data source for every section, header, row
// and cell and the delegate for every height; the cells of the previous load wait in a queue
// for dequeueReusableCell during the reload, and those not taken are let go after it.
class TableView : public View {
 public:
  static constexpr double DefaultRowHeight = 40;
  // Counts beyond these from a data source are cut to them.
  static constexpr int MaximumSections = 1000;
  static constexpr int MaximumRowsPerSection = 10000;

  TableView(Rect frame, TableViewStyle style) : View(frame), style_(style) {}

  TableViewStyle style() const { return style_; }
  // Not owned: usually the screen that owns the table.
  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
  TableViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height) { rowHeight_ = height > 0 ? height : DefaultRowHeight; }

  // A reload asked for while one runs (from inside a data-source call) runs after it.
  void reloadData();
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

  // What the last load found; the first question loads the table when it never was.
  int numberOfSections();
  int numberOfRowsInSection(int section);
  std::string headerForSection(int section);
  double heightForRowAtIndexPath(IndexPath indexPath);
  // nullptr for a place outside the table.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath);
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
  // Every place of the table, section by section.
  std::vector<IndexPath> indexPathsForAllRows();

  // The selection stays across reloads while its place still exists.
  std::optional<IndexPath> indexPathForSelectedRow();
  void selectRowAtIndexPath(std::optional<IndexPath> indexPath, Animated animated, ScrollPosition position);
  void deselectRowAtIndexPath(IndexPath indexPath, Animated animated);

  bool isEditing() const { return isEditing_; }
  void setEditing(bool editing, Animated animated = Animated::No) { isEditing_ = editing; }

  // The person taps a row (it becomes the selection, then the delegate hears of it) or a row's
  // accessory button. Places outside the table are ignored.
  void tapRowAtIndexPath(IndexPath indexPath);
  void tapAccessoryAtIndexPath(IndexPath indexPath);

 private:
  struct Row {
    std::shared_ptr<TableViewCell> cell;
    double height = DefaultRowHeight;
  };
  struct Section {
    std::string header;
    std::vector<Row> rows;
  };

  void loadIfNeeded();
  void loadOnce();
  bool contains(IndexPath indexPath) const;
  void markSelection();

  TableViewStyle style_;
  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  double rowHeight_ = DefaultRowHeight;
  std::vector<Section> sections_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusableCells_;
  std::optional<IndexPath> selected_;
  bool isLoaded_ = false;
  bool isReloading_ = false;
  bool isReloadPending_ = false;
  bool isEditing_ = false;
};

}  // namespace ui
