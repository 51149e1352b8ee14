/*
 * Exercises TableView through TestTableController screens, which serve sections of TestRow values
 * and count the cells asked for and made. Each test edits the screen's rows, reloads and checks
 * what the table reports: heights, counts and headers, cell reuse by identifier, selection across
 * reloads, taps, nested reloads, a table outliving its screen, and a headless snapshot of section
 * layout.
 */
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include "platform/ui/HeadlessDriver.h"
#include "tests/support/ui/TestScreens.h"

namespace {

using ui::IndexPath;
using ui::testing::TestRow;
using ui::testing::TestSection;
using ui::testing::TestTableController;
using ui::testing::TestWindow;

TEST(TableView, HeightOfZeroIsTheDefaultAndAnyOtherIsKept) {
  struct Case {
    double asked;
    double expected;
  } cases[] = {{0, 40}, {65, 65}, {190, 190}, {-3, 40}, {0.5, 0.5}};
  for (const Case& c : cases) {
    auto screen = std::make_shared<TestTableController>("Heights", std::vector<TestSection>{{"", {TestRow{"row"}}}});
    screen->row({0, 0}).height = c.asked;
    ui::TableView* table = screen->tableView();
    table->reloadData();
    EXPECT_EQ(table->heightForRowAtIndexPath({0, 0}), c.expected) << "delegate answered " << c.asked;
  }
}

TEST(TableView, AsksTheDataSourceForEverySectionRowAndHeader) {
  auto screen = std::make_shared<TestTableController>(
      "Counts", std::vector<TestSection>{{"First", ui::testing::numberedRows(3)}, {"", {}}, {"Third", {TestRow{"x"}}}});
  ui::TableView* table = screen->tableView();
  ASSERT_EQ(table->numberOfSections(), 3);
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(table->numberOfRowsInSection(1), 0);
  EXPECT_EQ(table->headerForSection(2), "Third");
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->text(), "Row 2");
  // One cell request per row: 3 + 0 + 1 rows give 4 requests.
  EXPECT_EQ(screen->cellRequests, 4);
  // Section 1 has no rows and section 7 does not exist; both give nullptr.
  EXPECT_EQ(table->cellForRowAtIndexPath({1, 0}), nullptr);
  EXPECT_EQ(table->cellForRowAtIndexPath({7, 0}), nullptr);
  EXPECT_EQ(table->numberOfRowsInSection(-1), 0);
}

TEST(TableView, ReloadHandsBackCellsOfTheSameIdentifierOnly) {
  auto screen =
      std::make_shared<TestTableController>("Reuse", std::vector<TestSection>{{"", {TestRow{"a"}, TestRow{"b"}}}});
  screen->row({0, 1}).identifier = "Other";
  ui::TableView* table = screen->tableView();
  table->reloadData();
  auto first = table->cellForRowAtIndexPath({0, 0});
  auto second = table->cellForRowAtIndexPath({0, 1});
  ASSERT_EQ(screen->cellsMade, 2);

  // Swapping the identifiers: each row must get a cell made for its own identifier.
  screen->row({0, 0}).identifier = "Other";
  screen->row({0, 1}).identifier = "Row";
  table->reloadData();
  // The second load takes each old cell back from the queue by its identifier, so the cells trade
  // places and no new cell is made.
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), second);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), first);
  EXPECT_EQ(screen->cellsMade, 2);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->reuseIdentifier(), "Other");
  // Outside a reload nothing waits to be reused.
  EXPECT_EQ(table->dequeueReusableCell("Row"), nullptr);
}

TEST(TableView, SelectionSurvivesAReloadWhileItsPlaceExists) {
  auto screen =
      std::make_shared<TestTableController>("Selection", std::vector<TestSection>{{"", ui::testing::numberedRows(3)}});
  ui::TableView* table = screen->tableView();
  table->selectRowAtIndexPath(IndexPath{0, 2}, ui::Animated::No, ui::ScrollPosition::None);
  table->reloadData();
  ASSERT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
  // markSelection sets the flag on the cell loaded for the kept place.
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());

  screen->sections[0].rows.pop_back();
  table->reloadData();
  // Dropping the last row removes place {0, 2}, so the reload clears the selection.
  EXPECT_FALSE(table->indexPathForSelectedRow().has_value());

  table->selectRowAtIndexPath(IndexPath{4, 0}, ui::Animated::No, ui::ScrollPosition::None);
  // Selecting a place outside the table leaves nothing selected.
  EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST(TableView, TapSelectsThenTellsTheDelegate) {
  auto screen =
      std::make_shared<TestTableController>("Taps", std::vector<TestSection>{{"", ui::testing::numberedRows(2)}});
  ui::TableView* table = screen->tableView();
  std::optional<IndexPath> selectedWhenTold;
  // Records the selection as the delegate sees it, showing the row is already selected when the
  // delegate hears of the tap.
  screen->row({0, 1}).onSelected = [&] { selectedWhenTold = table->indexPathForSelectedRow(); };
  table->tapRowAtIndexPath({0, 1});
  // A tap outside the table is ignored, so only {0, 1} is recorded.
  table->tapRowAtIndexPath({3, 3});
  EXPECT_EQ(selectedWhenTold, (IndexPath{0, 1}));
  EXPECT_EQ(screen->selections, (std::vector<IndexPath>{{0, 1}}));
}

TEST(TableView, ReloadAskedForDuringAReloadRunsAfterIt) {
  auto screen =
      std::make_shared<TestTableController>("Nested", std::vector<TestSection>{{"", ui::testing::numberedRows(2)}});
  struct Reloading : ui::TableViewDataSource {
    ui::TableViewDataSource* inner = nullptr;
    int reloadsLeft = 1;
    int numberOfRowsInSection(ui::TableView& table, int section) override {
      // Reloads once from inside the first load's row count; the table only marks that reload
      // pending.
      if (reloadsLeft-- > 0) {
        table.reloadData();
      }
      return inner->numberOfRowsInSection(table, section);
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, IndexPath place) override {
      return inner->cellForRowAtIndexPath(table, place);
    }
  } reloading;
  reloading.inner = screen.get();
  ui::TableView* table = screen->tableView();
  table->setDataSource(&reloading);
  table->reloadData();
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  // Two loads of two rows each: the first load plus the pending one it asked for.
  EXPECT_EQ(screen->cellRequests, 4);

  // A data source that always asks again does not hang the table.
  reloading.reloadsLeft = 1000;
  // Every load asks again, but reloadData stops after four loads and the rows of the last one
  // stay.
  table->reloadData();
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
}

// A row may keep the table it drew into and reload it later, after its screen was closed: the
// table must then ask nothing of the screen, and views it held must not point back to it.
TEST(TableView, ATableKeptAfterItsScreenIsGoneAsksNothingOfIt) {
  std::shared_ptr<ui::View> keptTable;
  auto keptCell = std::make_shared<ui::View>();
  {
    auto screen = std::make_shared<TestTableController>("Gone", std::vector<TestSection>{{"", {TestRow{"a"}}}});
    ui::TableView* table = screen->tableView();
    table->reloadData();
    table->addSubview(keptCell);
    // Keeps the table alive past the block where the screen is released.
    keptTable = table->shared_from_this();
  }
  auto* table = static_cast<ui::TableView*>(keptTable.get());
  table->reloadData();
  // With no data source the reload finds no sections, so section 0 has no rows.
  EXPECT_EQ(table->numberOfRowsInSection(0), 0);
  keptTable.reset();
  // Releasing the table must leave its former subview without a superview.
  EXPECT_EQ(keptCell->superview(), nullptr);
}

TEST(TableView, EmptySectionShowsItsHeaderOnlyAndEmptyHeaderShowsNone) {
  auto screen = std::make_shared<TestTableController>(
      "Sections", std::vector<TestSection>{{"Alone", {}}, {"", {TestRow{"Headless row"}}}, {"Last", {TestRow{"End"}}}});
  TestWindow shown(screen);
  ui::HeadlessDriver driver(*shown.window);
  ui::Snapshot snapshot = driver.snapshot();
  int alone = snapshot.lineContaining("Alone");
  int headless = snapshot.lineContaining("Headless row");
  int last = snapshot.lineContaining("Last");
  ASSERT_GE(alone, 0);
  ASSERT_GT(headless, alone);
  // Grouped sections are one blank line apart: the empty section has its header and nothing
  // else, and the section without a header starts with its row.
  EXPECT_EQ(headless, alone + 2);
  EXPECT_EQ(last, headless + 2);
  // The line after the empty section's header is empty or all spaces.
  EXPECT_EQ(snapshot.lines[static_cast<std::size_t>(alone + 1)].find_first_not_of(' '), std::string::npos);
}

}  // namespace
