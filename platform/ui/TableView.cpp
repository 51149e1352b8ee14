/*
 * Holds a table's sections as rows of cells and heights, filled from a data source and a delegate
 * it does not own. Each load first queues every cell that has a reuse identifier for
 * dequeueReusableCell, then builds a new section list, swaps it in and drops the queued cells
 * nobody took. Queries load on first use through loadIfNeeded. selected_ survives a load only
 * while its place exists, and markSelection copies it into each cell's selected flag.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Negative counts become 0 and large ones the maximum: a data source answering -2 rows gets 0, and
// one answering 20000 gets MaximumRowsPerSection (10000).
int clampCount(int count, int maximum) { return std::clamp(count, 0, maximum); }

}  // namespace

void TableView::reloadData() {
  if (isReloading_) {
    isReloadPending_ = true;
    return;
  }
  // A reload that keeps asking for another stops after a few rounds instead of looping forever.
  for (int round = 0; round < 4; ++round) {
    // Only a request made during this load sets the flag again; at most four loads run, and a
    // request made during the fourth is not acted on.
    isReloadPending_ = false;
    loadOnce();
    if (!isReloadPending_) {
      break;
    }
  }
}

void TableView::loadOnce() {
  isReloading_ = true;
  for (Section& section : sections_) {
    for (Row& row : section.rows) {
      // Cells with an empty identifier, such as the placeholders made below, stay in the old rows
      // and are dropped with them; the queued ones are unselected first so a reused cell shows no
      // old selection.
      if (row.cell && !row.cell->reuseIdentifier().empty()) {
        row.cell->setSelected(false);
        reusableCells_[row.cell->reuseIdentifier()].push_back(std::move(row.cell));
      }
    }
  }
  std::vector<Section> loaded;
  if (dataSource_ != nullptr) {
    int sectionCount = clampCount(dataSource_->numberOfSectionsInTableView(*this), MaximumSections);
    for (int s = 0; s < sectionCount; ++s) {
      Section section;
      section.header = dataSource_->titleForHeaderInSection(*this, s);
      int rowCount = clampCount(dataSource_->numberOfRowsInSection(*this, s), MaximumRowsPerSection);
      for (int r = 0; r < rowCount; ++r) {
        Row row;
        row.cell = dataSource_->cellForRowAtIndexPath(*this, {s, r});
        // A null cell still gives a row, with an empty-identifier placeholder, so row counts and
        // places match what the data source reported.
        if (!row.cell) {
          row.cell = std::make_shared<TableViewCell>("");
        }
        double height = delegate_ != nullptr ? delegate_->heightForRowAtIndexPath(*this, {s, r}) : 0;
        // NaN, infinite, zero or negative answers fall back to rowHeight_: 0 or -3 give 40 by
        // default, while 0.5 is kept.
        row.height = std::isfinite(height) && height > 0 ? height : rowHeight_;
        section.rows.push_back(std::move(row));
      }
      loaded.push_back(std::move(section));
    }
  }
  sections_ = std::move(loaded);
  // Queued cells the data source did not take are released here, so dequeueReusableCell returns
  // nullptr outside a reload.
  reusableCells_.clear();
  isLoaded_ = true;
  isReloading_ = false;
  // Dropped when the new load lacks its place, for example row 2 after a section shrinks to two
  // rows.
  if (selected_ && !contains(*selected_)) {
    selected_.reset();
  }
  markSelection();
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  auto found = reusableCells_.find(identifier);
  if (found == reusableCells_.end() || found->second.empty()) {
    return nullptr;
  }
  std::shared_ptr<TableViewCell> cell = std::move(found->second.back());
  found->second.pop_back();
  return cell;
}

void TableView::loadIfNeeded() {
  // isReloading_ stops a query made from inside a data-source call during the first load from
  // nesting a reload.
  if (!isLoaded_ && !isReloading_) {
    reloadData();
  }
}

int TableView::numberOfSections() {
  loadIfNeeded();
  return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
  loadIfNeeded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) {
    return 0;
  }
  return static_cast<int>(sections_[static_cast<std::size_t>(section)].rows.size());
}

std::string TableView::headerForSection(int section) {
  loadIfNeeded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) {
    return {};
  }
  return sections_[static_cast<std::size_t>(section)].header;
}

bool TableView::contains(IndexPath indexPath) const {
  return indexPath.section >= 0 && indexPath.section < static_cast<int>(sections_.size()) && indexPath.row >= 0 &&
         indexPath.row < static_cast<int>(sections_[static_cast<std::size_t>(indexPath.section)].rows.size());
}

double TableView::heightForRowAtIndexPath(IndexPath indexPath) {
  loadIfNeeded();
  if (!contains(indexPath)) {
    return 0;
  }
  return sections_[static_cast<std::size_t>(indexPath.section)].rows[static_cast<std::size_t>(indexPath.row)].height;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath indexPath) {
  loadIfNeeded();
  if (!contains(indexPath)) {
    return nullptr;
  }
  return sections_[static_cast<std::size_t>(indexPath.section)].rows[static_cast<std::size_t>(indexPath.row)].cell;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
  loadIfNeeded();
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    for (std::size_t r = 0; r < sections_[s].rows.size(); ++r) {
      if (sections_[s].rows[r].cell.get() == &cell) {
        return IndexPath{static_cast<int>(s), static_cast<int>(r)};
      }
    }
  }
  return std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForAllRows() {
  loadIfNeeded();
  std::vector<IndexPath> places;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    for (std::size_t r = 0; r < sections_[s].rows.size(); ++r) {
      places.push_back({static_cast<int>(s), static_cast<int>(r)});
    }
  }
  return places;
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() {
  loadIfNeeded();
  return selected_;
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> indexPath, Animated animated, ScrollPosition position) {
  loadIfNeeded();
  selected_ = indexPath && contains(*indexPath) ? indexPath : std::nullopt;
  markSelection();
}

void TableView::deselectRowAtIndexPath(IndexPath indexPath, Animated animated) {
  // Does not load the table; deselecting another row, or deselecting when nothing is selected,
  // changes nothing.
  if (selected_ == indexPath) {
    selected_.reset();
    markSelection();
  }
}

void TableView::markSelection() {
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    for (std::size_t r = 0; r < sections_[s].rows.size(); ++r) {
      IndexPath place{static_cast<int>(s), static_cast<int>(r)};
      // During a reload the old rows have handed their cells back.
      if (const auto& cell = sections_[s].rows[r].cell) {
        cell->setSelected(selected_ == place);
      }
    }
  }
}

void TableView::tapRowAtIndexPath(IndexPath indexPath) {
  loadIfNeeded();
  if (!contains(indexPath)) {
    return;
  }
  selectRowAtIndexPath(indexPath, Animated::No, ScrollPosition::None);
  if (delegate_ != nullptr) {
    // While a shared_ptr owns the table, this keeps it alive through the delegate call even if the
    // delegate lets go of the table's other owners.
    auto keepAlive = weak_from_this().lock();
    delegate_->didSelectRowAtIndexPath(*this, indexPath);
  }
}

void TableView::tapAccessoryAtIndexPath(IndexPath indexPath) {
  loadIfNeeded();
  if (contains(indexPath) && delegate_ != nullptr) {
    auto keepAlive = weak_from_this().lock();
    delegate_->accessoryButtonTappedForRowWithIndexPath(*this, indexPath);
  }
}

}  // namespace ui
