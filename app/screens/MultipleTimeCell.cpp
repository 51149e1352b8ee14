/*
 * Builds the main screen's row for one schedule: three text lines in the middle column plus a
 * picture chosen by the schedule's state. Label frames come from a fixed grid (y = row * 15 + 10),
 * and each label is tagged by frame x + y so a reused table cell can find its labels again. A
 * freshly made cell gets its labels added once; every draw then only rewrites their text, the
 * picture and the accessory. Selecting the row pushes the schedule editor or a generic screen.
 */
#include "app/screens/MultipleTimeCell.h"

#include "app/model/BaseDictionary.h"
#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "app/screens/ScreenClasses.h"
#include "platform/HandsetRoot.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// The schedule must be non-null: its next-screen details are read from it before it is moved into
// the row.
std::shared_ptr<MultipleTimeCell> MultipleTimeCell::initWithSchedule(std::shared_ptr<Schedule> schedule) {
  auto made = std::make_shared<MultipleTimeCell>();
  made->nextViewControllerClassName = schedule->ViewControllerClassName();
  made->nextDataSource = schedule->ViewDataSource();
  made->schedule = std::move(schedule);
  return made;
}

// For example, row 1 in column 1 gives the frame {60, 25, 220, 15}; any column other than 0 to 2
// gives a zero-width frame.
ui::Rect MultipleTimeCell::getRectForRow(int row, int col) const {
  double y = row * rowHeight + rowOffset;
  switch (col) {
    case 0:
      return {0, y, firstWidth, rowHeight};
    case 1:
      return {firstWidth, y, centerWidth, rowHeight};
    case 2:
      return {firstWidth + centerWidth, y, lastWidth, rowHeight};
    default:
      return {0, y, 0, rowHeight};
  }
}

// For the labels actually made (column 1, rows 0 to 2) the tags are 70, 85 and 100.
int MultipleTimeCell::tagOf(int row, int col) const {
  ui::Rect frame = getRectForRow(row, col);
  return static_cast<int>(frame.x + frame.y);
}

std::shared_ptr<ui::Label> MultipleTimeCell::newLabelWithPrimaryColor(ui::Color primaryColor, ui::Color selectedColor,
                                                                      double fontSize, bool bold, ui::Rect frame) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::Clear);
  label->setOpaque(false);
  label->setTextColor(primaryColor);
  label->setHighlightedTextColor(selectedColor);
  label->setFont(bold ? ui::Font::boldSystemFontOfSize(fontSize) : ui::Font::systemFontOfSize(fontSize));
  return label;
}

// The first line is black, 14 point and bold; the others are dark gray and 11 point; all turn
// white when highlighted.
void MultipleTimeCell::addLabelAtRow(int row, int col, ui::TableViewCell& cell) {
  bool isFirst = row == 0;
  auto label = newLabelWithPrimaryColor(isFirst ? ui::Color::Black : ui::Color::DarkGray, ui::Color::White,
                                        isFirst ? 14 : 11, isFirst, getRectForRow(row, col));
  label->setText(GetStringAtRow(row, col));
  label->setTag(tagOf(row, col));
  cell.addSubview(label);
}

void MultipleTimeCell::updateLabelWithRow(int row, int col, ui::TableViewCell& cell) {
  // If no label carries the tag, the line is left as it is.
  if (auto* label = cell.viewWithTag<ui::Label>(tagOf(row, col))) {
    label->setText(GetStringAtRow(row, col));
  }
}

std::string MultipleTimeCell::getTimeString() { return schedule->TimeString(); }

// Only four cells have text; a schedule without a profile gives an empty profile name, so its
// third line reads just " Profile" in the localized form.
std::string MultipleTimeCell::GetStringAtRow(int row, int col) {
  std::shared_ptr<Profile> profile = schedule->Profile();
  std::string profileName = profile ? profile->Name() : "";
  if (col == 1 && row == 0) {
    return schedule->Name();
  }
  if (col == 1 && row == 1) {
    return schedule->RepeatString() + " " + getTimeString();
  }
  if (col == 1 && row == 2) {
    return profileName + " " + ui::localizedString("Profile");
  }
  if (col == 2 && row == 1) {
    return profileName;
  }
  return "";
}

// Active takes precedence over enabled, so the schedule the daemon reports as current shows the
// active picture even if it is enabled.
std::string MultipleTimeCell::GetOnOffImagePath() {
  if (schedule->IsActive()) {
    return ScheduleActiveImagePath;
  }
  return schedule->Enabled() ? ScheduleOnImagePath : ScheduleOffImagePath;
}

std::shared_ptr<ui::TableViewCell> MultipleTimeCell::getTableViewCell(ui::TableView& table) {
  // Labels are added only to a freshly made cell; a reused cell already has them and gets only new
  // text.
  std::shared_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(cellIdentifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(cellIdentifier);
    for (int row = 0; row < 3; ++row) {
      addLabelAtRow(row, 1, *cell);
    }
  }
  for (int row = 0; row < 3; ++row) {
    updateLabelWithRow(row, 1, *cell);
  }
  // The picture path is resolved under the handset's root before loading.
  cell->setImage(ui::Image::imageWithContentsOfFile(platform::handsetPath(GetOnOffImagePath())));
  setAccessory(*cell);
  return cell;
}

// A row without a next screen name does nothing when selected.
void MultipleTimeCell::cellSelected(ui::ViewController& controller) {
  if (!nextViewControllerClassName) {
    return;
  }
  // The name is compared ignoring case; any name other than BaseController opens the schedule
  // editor instead.
  if (!isSameTextIgnoringCase(*nextViewControllerClassName, "BaseController")) {
    push(controller, NewScheduleEditor(schedule));
    return;
  }
  push(controller, NewScreenWithDataSource("BaseController", nextDataSource, schedule->Name()));
}

// Registers a terminal glyph for each schedule picture, keyed by its file name.
void InstallScheduleGlyphs() {
  ui::Image::setGlyphForFileName("ScheduleOn.png", "\u25CF", "+");
  ui::Image::setGlyphForFileName("ScheduleOff.png", "\u25CB", "-");
  ui::Image::setGlyphForFileName("ScheduleActive.png", "\u2605", "*");
}
