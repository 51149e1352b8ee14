// The screen as text in an 80 by 24 terminal.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextWidth.h"
#include "tests/support/ui/TestScreens.h"

namespace {

using ui::AccessoryType;
using ui::KeyPress;
using ui::testing::TestRow;
using ui::testing::TestSection;
using ui::testing::TestTableController;
using ui::testing::TestWindow;

// Checks the 80 by 24 size every test here drives. displayWidth counts columns, not bytes, so a
// multi-byte glyph counts as the columns it takes. ASSERT_EQ ends only this helper, so the calling
// test goes on after a wrong line count.
void expectEveryLineFits(const ui::Snapshot& snapshot) {
  ASSERT_EQ(snapshot.lines.size(), 24u);
  for (const std::string& line : snapshot.lines) {
    EXPECT_EQ(ui::displayWidth(line), 80) << line;
  }
}

TEST(Snapshot, BarBodyAndFooterFitTheTerminalAndLongTextsEndInAnEllipsis) {
  // At 200 columns this is far past the 80-column line, so the row's text has to be cut.
  std::string longText(200, 'x');
  // One section with two rows: a row drawn with "[ ON]", and a row with a long text and a
  // disclosure accessory.
  auto root = std::make_shared<TestTableController>(
      "Calmora", std::vector<TestSection>{{"Manual Mode",
                                           {TestRow{"Silent Now", AccessoryType::None, true, true},
                                            TestRow{longText, AccessoryType::DisclosureIndicator}}}});
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  ui::Snapshot snapshot = driver.snapshot();
  expectEveryLineFits(snapshot);
  EXPECT_NE(snapshot.lines[0].find("Calmora"), std::string::npos);
  // The second line carries the Unicode set's line glyph under the bar.
  EXPECT_NE(snapshot.lines[1].find("\u2500\u2500\u2500"), std::string::npos);
  EXPECT_NE(snapshot.lines[23].find("q quit"), std::string::npos);
  EXPECT_NE(snapshot.lines[23].find("Enter/Space flip"), std::string::npos);
  const std::string& focused = snapshot.lines[static_cast<std::size_t>(snapshot.lineContaining("Silent Now"))];
  // The focus glyph stands at column 1 on a focused row's first line. find counts bytes, and
  // column 0 holds a single-byte blank, so column 1 is byte 1.
  EXPECT_EQ(focused.find("\u25B6"), 1u);
  EXPECT_NE(focused.find("[ ON]"), std::string::npos);
  const std::string& cut = snapshot.lines[static_cast<std::size_t>(snapshot.lineContaining("xxx"))];
  // The cut text ends in the ellipsis, then a blank, then the disclosure glyph at the row's right
  // end.
  EXPECT_NE(cut.find("x\u2026 \u203A"), std::string::npos) << cut;

  // A deeper screen with a long title and a button: back key in the footer, title cut.
  auto deeper = std::make_shared<TestTableController>(std::string(120, 'T'), std::vector<TestSection>{});
  // A right bar button puts its title in the bar as "[Add]" and its key in the footer.
  deeper->navigationItem().setRightBarButtonItem(
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Add, [] {}));
  // After the push the root's title becomes the back button, after the Unicode back glyph.
  shown.navigation->pushViewController(deeper, ui::Animated::Yes);
  snapshot = driver.snapshot();
  expectEveryLineFits(snapshot);
  EXPECT_NE(snapshot.lines[0].find("\u2039 Calmora"), std::string::npos);
  EXPECT_NE(snapshot.lines[0].find("T\u2026"), std::string::npos);
  EXPECT_NE(snapshot.lines[0].find("[Add]"), std::string::npos);
  EXPECT_NE(snapshot.lines[23].find("Esc back"), std::string::npos);
  EXPECT_NE(snapshot.lines[23].find("a Add"), std::string::npos);
}

// A header holding a line break, or longer than the terminal, takes as many lines as it needs;
// the section's first row, focused, brings the whole header into sight with it.
TEST(Snapshot, HeadersBreakAndWrapOntoLinesOfTheirOwn) {
  // After the break the second line runs 88 columns: 23 of words, 60 'w's and " tail". That is
  // wider than the terminal, so it must wrap onto a further line.
  std::string credits = "Thank you\nTo everyone who tested " + std::string(60, 'w') + " tail";
  auto root = std::make_shared<TestTableController>(
      "Credits", std::vector<TestSection>{{"Above", ui::testing::numberedRows(30)}, {credits, {TestRow{"Last"}}}});
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  ui::Snapshot snapshot = driver.snapshot();
  expectEveryLineFits(snapshot);
  // Thirty presses pass the thirty numbered rows and reach "Last", the credits section's first
  // row. Focusing that row brings the header's lines into sight above it.
  for (int step = 0; step < 30; ++step) {
    driver.press(KeyPress::of(KeyPress::Kind::Down));
  }
  snapshot = driver.snapshot();
  expectEveryLineFits(snapshot);
  int thanks = snapshot.lineContaining("Thank you");
  ASSERT_GE(thanks, 0) << "the header's first line is in sight with its first row";
  // The break starts a new line instead of being drawn inside the first one.
  EXPECT_EQ(snapshot.lines[static_cast<std::size_t>(thanks)].find("To everyone"), std::string::npos);
  EXPECT_EQ(snapshot.lineContaining("To everyone"), thanks + 1);
  EXPECT_EQ(snapshot.lineContaining("tail"), thanks + 2) << "the long line wraps";
  EXPECT_GT(snapshot.lineContaining("Last"), thanks + 2);
}

TEST(Snapshot, ScrollingKeepsTheFocusedRowInSight) {
  auto root = std::make_shared<TestTableController>(
      "Long", std::vector<TestSection>{{"Numbers", ui::testing::numberedRows(100)}}, ui::TableViewStyle::Plain);
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  EXPECT_TRUE(driver.snapshot().contains("Row 18"));
  EXPECT_FALSE(driver.snapshot().contains("Row 19"));

  for (int i = 0; i < 30; ++i) {
    driver.press(KeyPress::of(KeyPress::Kind::Down));
  }
  ui::Snapshot snapshot = driver.snapshot();
  int focused = snapshot.lineContaining("Row 30");
  // The scroll moves only as far as the focused row needs, so after 30 steps Row 30 sits on the
  // table's last line.
  ASSERT_EQ(focused, 21);
  EXPECT_EQ(snapshot.lines[21].find("\u25B6"), 1u);
  // The more-above mark goes on the table's first line and the more-below mark on its last, both
  // at the right edge.
  EXPECT_NE(snapshot.lines[2].find("\u25B2"), std::string::npos);
  EXPECT_NE(snapshot.lines[21].find("\u25BC"), std::string::npos);

  // End focuses the last row, which the scroll brings down to the bottom line.
  driver.press(KeyPress::of(KeyPress::Kind::End));
  snapshot = driver.snapshot();
  EXPECT_EQ(snapshot.lineContaining("Row 99"), 21);
  driver.press(KeyPress::of(KeyPress::Kind::Home));
  snapshot = driver.snapshot();
  // Back at the top, the section's header shows again above the first row.
  EXPECT_EQ(snapshot.lineContaining("Numbers"), 2);
  EXPECT_EQ(snapshot.lineContaining("Row 0"), 3);
}

// A screen of headers and no rows (the credits) has nothing to focus; the keys scroll its lines.
TEST(Snapshot, HeaderOnlyScreenScrollsByKeys) {
  std::vector<TestSection> credits;
  for (int i = 0; i < 40; ++i) {
    // Each section has a header and no rows: 40 one-line headers, twice the 20 lines the table
    // gets.
    credits.push_back({"Credit " + std::to_string(i), {}});
  }
  auto root = std::make_shared<TestTableController>("Credits", credits, ui::TableViewStyle::Plain);
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  ui::Snapshot snapshot = driver.snapshot();
  expectEveryLineFits(snapshot);
  EXPECT_EQ(snapshot.lineContaining("Credit 0"), 2);
  EXPECT_EQ(snapshot.lineContaining("Credit 19"), 21);
  EXPECT_NE(snapshot.lines[21].find("\u25BC"), std::string::npos) << "more below is marked";
  // press reports whether a key changed anything. At the top, Up has nothing to do.
  EXPECT_FALSE(driver.press(KeyPress::of(KeyPress::Kind::Up))) << "already at the top";

  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Down)));
  snapshot = driver.snapshot();
  EXPECT_EQ(snapshot.lineContaining("Credit 1"), 2);
  EXPECT_NE(snapshot.lines[2].find("\u25B2"), std::string::npos);
  // "j" moves the lines like Down.
  ASSERT_TRUE(driver.press(KeyPress::character("j")));
  EXPECT_EQ(driver.snapshot().lineContaining("Credit 2"), 2);
  // Here PageDown moves ten lines, taking the top line from Credit 2 to Credit 12.
  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::PageDown)));
  EXPECT_EQ(driver.snapshot().lineContaining("Credit 12"), 2);

  // The end stops at the last line; keys past it do nothing and the way back is one key per line.
  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::End)));
  snapshot = driver.snapshot();
  expectEveryLineFits(snapshot);
  // The scroll stops at 40 lines less the 20 in view, so Credit 20 to Credit 39 show and no
  // more-below mark is drawn.
  EXPECT_EQ(snapshot.lineContaining("Credit 39"), 21);
  EXPECT_EQ(snapshot.lineContaining("Credit 20"), 2);
  EXPECT_EQ(snapshot.lines[21].find("\u25BC"), std::string::npos);
  EXPECT_FALSE(driver.press(KeyPress::of(KeyPress::Kind::Down)));
  EXPECT_FALSE(driver.press(KeyPress::of(KeyPress::Kind::End)));
  // "k" moves back one line like Up.
  ASSERT_TRUE(driver.press(KeyPress::character("k")));
  EXPECT_EQ(driver.snapshot().lineContaining("Credit 19"), 2);
  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Home)));
  EXPECT_EQ(driver.snapshot().lineContaining("Credit 0"), 2);

  // With a bar button, Tab goes to the bar and back to the lines.
  root->navigationItem().setRightBarButtonItem(
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, [] {}));
  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Tab)));
  EXPECT_EQ(driver.interaction().focus().zone, ui::FocusZone::Bar);
  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Tab)));
  EXPECT_EQ(driver.interaction().focus().zone, ui::FocusZone::Table);
  // Focus is back in the table, but with no rows a Down still scrolls the lines.
  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Down)));
  EXPECT_EQ(driver.snapshot().lineContaining("Credit 1"), 2);
}

class SummaryScreen : public TestTableController {
 public:
  SummaryScreen(std::string picture)
      : TestTableController("Summary", {{"",
                                         {TestRow{"", AccessoryType::DisclosureIndicator, false, false, 65},
                                          TestRow{"", AccessoryType::None, false, false, 190}}}}),
        picture_(std::move(picture)) {}
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath place) override {
    auto cell = std::make_shared<ui::TableViewCell>("Summary");
    if (place.row == 0) {
      const char* texts[] = {"Night", "Everyday 10:00 PM", "Silent Profile"};
      // The labels are added last first, at y 10, 25 and 40. The test expects their lines in the
      // order of their frames' tops, Night first.
      for (int row = 2; row >= 0; --row) {
        auto label = std::make_shared<ui::Label>(ui::Rect{60, 10.0 + 15 * row, 220, 15});
        label->setText(texts[row]);
        cell->addSubview(label);
      }
      // The picture is drawn as the glyph registered for its file name, just before the first
      // label.
      cell->setImage(ui::Image::imageWithContentsOfFile(picture_));
      cell->setAccessoryType(AccessoryType::DisclosureIndicator);
    } else {
      auto text = std::make_shared<ui::TextView>(ui::Rect{20, 6, 280, 60});
      std::string words;
      // 80 copies of "calendar " make 720 columns of text, far more than three lines hold.
      for (int i = 0; i < 80; ++i) {
        words += "calendar ";
      }
      text->setText(words);
      // A text that may not scroll is cut; one that may is read by moving through it (below).
      text->setScrollEnabled(false);
      cell->addSubview(text);
    }
    return cell;
  }

 private:
  std::string picture_;
};

TEST(Snapshot, LabelsPicturesAndTextViewsBecomeLines) {
  std::filesystem::path picture =
      std::filesystem::path(::testing::TempDir()) / ("ScheduleOn-" + std::to_string(::getpid()) + ".png");
  // The file holds three bytes, not a picture. What gets drawn is the glyph registered for its
  // name on the next line.
  std::ofstream(picture) << "png";
  // Registers a Unicode glyph and an ASCII one for this name. The ASCII run below expects the "*".
  ui::Image::setGlyphForFileName(picture.filename().string(), "\u25CF", "*");
  auto root = std::make_shared<SummaryScreen>(picture.string());
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  ui::Snapshot snapshot = driver.snapshot();
  int name = snapshot.lineContaining("Night");
  ASSERT_GE(name, 0);
  EXPECT_NE(snapshot.lines[static_cast<std::size_t>(name)].find("\u25CF Night"), std::string::npos);
  EXPECT_NE(snapshot.lines[static_cast<std::size_t>(name + 1)].find("Everyday 10:00 PM"), std::string::npos);
  EXPECT_NE(snapshot.lines[static_cast<std::size_t>(name + 2)].find("Silent Profile"), std::string::npos);
  // A 60-point text view shows three lines, the last one saying the text goes on.
  int text = snapshot.lineContaining("calendar");
  // The first line holding the text also holds two words in a row, so the words fill each line
  // instead of standing one per line.
  EXPECT_EQ(snapshot.lineContaining("calendar calendar"), text);
  // The third line ends in the ellipsis, and the line after it holds none of the text.
  EXPECT_NE(snapshot.lines[static_cast<std::size_t>(text + 2)].find("\u2026"), std::string::npos);
  EXPECT_EQ(snapshot.lines[static_cast<std::size_t>(text + 3)].find("calendar"), std::string::npos);

  // A second driver on the same window draws with the ASCII set at the same 80 by 24.
  ui::HeadlessDriver plain(*shown.window, 80, 24, ui::GlyphSet::ascii());
  ui::Snapshot ascii = plain.snapshot();
  for (const std::string& line : ascii.lines) {
    // Every byte below 0x80 means that no Unicode glyph, including the picture's, slipped into the
    // ASCII drawing.
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << line;
  }
  EXPECT_TRUE(ascii.contains("* Night"));
  std::filesystem::remove(picture);
}

// A row holding a text view of 175 points (8 lines) with numbered lines, then a plain row.
class LongTextScreen : public TestTableController {
 public:
  explicit LongTextScreen(int lineCount)
      : TestTableController("Calendars",
                            {{"", {TestRow{"", AccessoryType::None, false, false, 190}, TestRow{"After"}}}}),
        lineCount_(lineCount) {}
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath place) override {
    if (place.row == 1) {
      // The second row is the plain "After" row from the base controller.
      return TestTableController::cellForRowAtIndexPath(table, place);
    }
    auto cell = std::make_shared<ui::TableViewCell>("Text");
    auto text = std::make_shared<ui::TextView>(ui::Rect{20, 6, 280, 175});
    std::string lines;
    for (int i = 1; i <= lineCount_; ++i) {
      lines += (i > 1 ? "\n" : "") + std::string("Line ") + std::to_string(i);
    }
    text->setText(lines);
    text->setEditable(false);
    cell->addSubview(text);
    return cell;
  }

 private:
  int lineCount_;
};

TEST(Snapshot, LongTextViewScrollsByTheMovingKeysThenMovesOn) {
  // Longer than its room and than the screen: every line can be read, in order.
  {
    auto root = std::make_shared<LongTextScreen>(40);
    TestWindow shown(root);
    ui::HeadlessDriver driver(*shown.window);
    ui::Snapshot snapshot = driver.snapshot();
    expectEveryLineFits(snapshot);
    int first = snapshot.lineContaining("Line 1 ");
    ASSERT_GE(first, 0);
    EXPECT_TRUE(snapshot.contains("Line 8"));
    EXPECT_FALSE(snapshot.contains("Line 9"));
    // Eight lines show, and the eighth carries the more-below mark at the right edge.
    EXPECT_NE(snapshot.lines[static_cast<std::size_t>(first + 7)].find(ui::GlyphSet::unicode().moreBelow),
              std::string::npos);
    ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Down)));
    snapshot = driver.snapshot();
    EXPECT_FALSE(snapshot.contains("Line 1 "));
    EXPECT_EQ(snapshot.lineContaining("Line 2 "), first);
    EXPECT_NE(snapshot.lines[static_cast<std::size_t>(first)].find(ui::GlyphSet::unicode().moreAbove),
              std::string::npos);
    EXPECT_EQ(driver.interaction().focus().row, (ui::IndexPath{0, 0})) << "the text scrolls; the focus stays";

    // At its end the next key moves on to the next row; going up scrolls back first.
    ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::End)));
    snapshot = driver.snapshot();
    EXPECT_TRUE(snapshot.contains("Line 40"));
    EXPECT_EQ(driver.interaction().focus().row, (ui::IndexPath{0, 0}));
    // With the text at its end, Down leaves the text row for "After".
    ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Down)));
    EXPECT_EQ(driver.interaction().focus().row, (ui::IndexPath{0, 1}));
    ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Up)));
    ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Up)));
    EXPECT_EQ(driver.interaction().focus().row, (ui::IndexPath{0, 0}));
    EXPECT_TRUE(driver.snapshot().contains("Line 32")) << driver.screenText();
  }

  // A text that fits does not hold the keys.
  auto shortText = std::make_shared<LongTextScreen>(3);
  TestWindow shownShort(shortText);
  ui::HeadlessDriver shortDriver(*shownShort.window);
  // Three lines fit in the view, so no more-below mark is drawn and Down moves on at once.
  EXPECT_FALSE(shortDriver.snapshot().contains(ui::GlyphSet::unicode().moreBelow));
  ASSERT_TRUE(shortDriver.press(KeyPress::of(KeyPress::Kind::Down)));
  EXPECT_EQ(shortDriver.interaction().focus().row, (ui::IndexPath{0, 1}));
}

TEST(Snapshot, AlertIsDrawnOverTheScreenWithTheChosenButtonMarked) {
  auto root = std::make_shared<TestTableController>("Root", std::vector<TestSection>{{"", {TestRow{"Row"}}}});
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  // An empty title, a nil delegate, "Ok" and one more button, "Cancel".
  std::make_shared<ui::AlertView>("", "Disable the silent switch?", nullptr, "Ok", std::vector<std::string>{"Cancel"})
      ->show();
  ui::Snapshot snapshot = driver.snapshot();
  expectEveryLineFits(snapshot);
  // The chosen button is drawn in angle brackets and the others in square brackets. Ok is chosen
  // first.
  int buttons = snapshot.lineContaining("< Ok >");
  ASSERT_GT(buttons, 0);
  EXPECT_NE(snapshot.lines[static_cast<std::size_t>(buttons)].find("[ Cancel ]"), std::string::npos);
  // While the alert is up the footer lists the alert's keys.
  EXPECT_NE(snapshot.lines[23].find("Enter press"), std::string::npos);
  driver.press(KeyPress::of(KeyPress::Kind::Right));
  // Right moves the choice to Cancel. The buttons stand two blanks apart.
  EXPECT_TRUE(driver.snapshot().contains("[ Ok ]  < Cancel >"));
}

// A message longer than the screen fills the body and scrolls by the up and down keys; left and
// right still choose the button.
TEST(Snapshot, AlertLongerThanTheScreenScrollsItsMessage) {
  auto root = std::make_shared<TestTableController>("Root", std::vector<TestSection>{{"", {TestRow{"Row"}}}});
  TestWindow shown(root);
  ui::HeadlessDriver driver(*shown.window);
  std::string message;
  for (int i = 0; i < 30; ++i) {
    message += (i == 0 ? "Line " : "\nLine ") + std::to_string(i);
  }
  std::vector<int> answers;
  struct Answers : ui::AlertViewDelegate {
    explicit Answers(std::vector<int>& into) : answers(into) {}
    // Records each button index the alert reports, so the test can check which button Enter chose.
    void alertViewClickedButtonAtIndex(ui::AlertView&, int index) override { answers.push_back(index); }
    std::vector<int>& answers;
  } delegate(answers);
  std::make_shared<ui::AlertView>("Notice", message, &delegate, "Ok", std::vector<std::string>{"Later"})->show();
  ui::Snapshot snapshot = driver.snapshot();
  expectEveryLineFits(snapshot);
  int first = snapshot.lineContaining("Line 0");
  ASSERT_GT(first, snapshot.lineContaining("Notice"));
  EXPECT_EQ(snapshot.lineContaining("Line 14"), first + 14) << "more than eight lines are shown";
  EXPECT_LT(snapshot.lineContaining("< Ok >"), 22) << "the alert stays inside the body";
  EXPECT_EQ(snapshot.lineContaining("Line 29"), -1);
  // The message's last shown line is two lines above the buttons, and it carries the more-below
  // mark.
  int last = snapshot.lineContaining("< Ok >") - 2;
  EXPECT_NE(snapshot.lines[static_cast<std::size_t>(last)].find("\u25BC"), std::string::npos);
  EXPECT_NE(snapshot.lines[23].find("scroll"), std::string::npos) << snapshot.lines[23];

  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Down)));
  snapshot = driver.snapshot();
  EXPECT_EQ(snapshot.lineContaining("Line 0"), -1);
  EXPECT_EQ(snapshot.lineContaining("Line 1"), first);
  EXPECT_NE(snapshot.lines[static_cast<std::size_t>(first)].find("\u25B2"), std::string::npos);
  EXPECT_TRUE(snapshot.contains("< Ok >")) << "scrolling leaves the chosen button";
  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::End)));
  snapshot = driver.snapshot();
  EXPECT_EQ(snapshot.lineContaining("Line 29"), last);
  EXPECT_EQ(snapshot.lines[static_cast<std::size_t>(last)].find("\u25BC"), std::string::npos);
  // The key is still taken while the alert is up, though the message no longer moves.
  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Down)));
  EXPECT_EQ(driver.snapshot().lineContaining("Line 29"), last) << "the end stops the scroll";

  // Right then Enter picks "Later", reported as index 1, so "Ok" counts as index 0. The choice
  // closes the alert.
  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Right)));
  ASSERT_TRUE(driver.press(KeyPress::of(KeyPress::Kind::Enter)));
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_EQ(driver.visibleAlert(), nullptr);
}

TEST(Snapshot, TinyTerminalSaysSo) {
  auto root = std::make_shared<TestTableController>("Root", std::vector<TestSection>{});
  TestWindow shown(root);
  // A 15 by 5 terminal is too small to draw the screen.
  ui::HeadlessDriver driver(*shown.window, 15, 5);
  ui::Snapshot snapshot = driver.snapshot();
  ASSERT_EQ(snapshot.lines.size(), 5u);
  // Fourteen characters and the one-column ellipsis fill exactly the 15 columns.
  EXPECT_EQ(snapshot.lines[0], "Terminal too s\u2026");
}

}  // namespace
