/*
 * Edits a schedule's start or end, stored as whole seconds after midnight under intTag in the
 * given record. getTimeInSeconds reads the number, getTime turns it into a date for the picker,
 * and getTimeString formats it for the row. setTime writes the picker's time of day back and
 * redraws the row.
 */
#include "app/screens/ScheduleTimeCell.h"

#include "app/model/BaseDictionary.h"
#include "app/model/TimeOfDay.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TableViewCell.h"

std::shared_ptr<ScheduleTimeCell> ScheduleTimeCell::initWithTitle(std::string title,
                                                                  std::optional<std::string> nextControllerName,
                                                                  SectionList nextDataSource, std::string intTag,
                                                                  BaseDictionary& dict) {
  // Unlike the manual end, a schedule's times answer no notification.
  auto made = std::make_shared<ScheduleTimeCell>();
  made->title = std::move(title);
  made->nextViewControllerClassName = std::move(nextControllerName);
  made->nextDataSource = std::move(nextDataSource);
  made->intTag = std::move(intTag);
  made->basedict = &dict;
  return made;
}

// A row with no record reads as midnight, 0 seconds.
int ScheduleTimeCell::getTimeInSeconds() { return basedict != nullptr ? basedict->GetIntegerValue(intTag) : 0; }

std::optional<double> ScheduleTimeCell::getTime() { return GetDateFromInteger(getTimeInSeconds()); }

// Uses the twelve-hour form with zero padding, so 85800 seconds gives "11:55 PM".
std::string ScheduleTimeCell::getTimeString() { return FormatCalendarDate(*getTime(), "%I:%M %p"); }

void ScheduleTimeCell::setTime(ui::DatePicker& picker, ui::TableViewCell* cell) {
  // Without a cell or a record nothing is stored, so the shown text and the stored value change
  // only together.
  if (cell == nullptr || basedict == nullptr) {
    return;
  }
  basedict->SetIntegerValue(intTag, GetTimeElapsedForTheday(picker.date()));
  cell->setText(textWithTime("       "));
}
