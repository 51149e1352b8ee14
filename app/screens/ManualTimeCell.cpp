/*
 * Builds the manual-mode end-time row, which reads its end date from the model under its date tag
 * and writes changes through the dictionary it was given. Each row made by initWithTitle registers
 * with the default notification center for the in-app manual-on notice and unregisters in its
 * destructor. When manual mode is switched on, the row stores an end ManualModeLength seconds from
 * now, then posts the inter-process notice, then reloads the table it last drew into. Drawing
 * records that table weakly, so a row whose screen is gone skips the reload.
 */
#include "app/screens/ManualTimeCell.h"

#include "app/model/InAppNotifications.h"
#include "app/model/Model.h"
#include "app/model/TimeOfDay.h"
#include "platform/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TerminalApplication.h"
#include "shared/Notifications.h"

using platform::PlistDate;
using platform::PlistValue;

// The short form leaves the row without a next screen or next data source.
std::shared_ptr<ManualTimeCell> ManualTimeCell::initWithTitle(std::string title, std::string dateTag,
                                                              BaseDictionary& dict) {
  return initWithTitle(std::move(title), std::nullopt, {}, std::move(dateTag), dict);
}

std::shared_ptr<ManualTimeCell> ManualTimeCell::initWithTitle(std::string title,
                                                              std::optional<std::string> nextControllerName,
                                                              SectionList nextDataSource, std::string dateTag,
                                                              BaseDictionary& dict) {
  auto made = std::make_shared<ManualTimeCell>();
  made->title = std::move(title);
  made->nextViewControllerClassName = std::move(nextControllerName);
  made->nextDataSource = std::move(nextDataSource);
  made->dateTag = std::move(dateTag);
  // The dictionary is not owned; it must outlive the row, which writes into it on picker changes
  // and on the manual-on notice.
  made->basedict = &dict;
  // Every end-time row answers the switch for its whole life.
  made->isObserving_ = true;
  // The observer is keyed by the row's raw address and the handler captures that raw pointer, so
  // the removal in the destructor is what stops the handler from reaching a destroyed row.
  ui::NotificationCenter::defaultCenter().addObserver(
      made.get(), ManualSwitchedOnInAppNotification,
      [row = made.get()](const ui::Notification&) { row->ObserveManualModeOn(); });
  return made;
}

ManualTimeCell::~ManualTimeCell() {
  // Only rows made by initWithTitle set the flag, so a default-constructed row never registered
  // and skips the removal.
  if (isObserving_) {
    ui::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
  }
}

std::string ManualTimeCell::textWithTime(const std::string& blanks) { return title + blanks + getTimeString(); }

std::shared_ptr<ui::TableViewCell> ManualTimeCell::getTableViewCell(ui::TableView& table) {
  // Kept weakly so that ObserveManualModeOn can reload this table later without keeping its screen
  // alive.
  myTableView = table.weak_from_this();
  std::shared_ptr<ui::TableViewCell> cell = reusableCell(table);
  // Five blanks separate title and time, e.g. "Ends     Today at ...".
  cell->setText(textWithTime("     "));
  setAccessory(*cell);
  return cell;
}

std::optional<double> ManualTimeCell::getTime() {
  // A missing or non-date value falls back to the current time, so getTime here never returns
  // empty, which the dereferences in the next two methods rely on.
  std::optional<PlistValue> stored = Model::GetModel().GetValue(dateTag);
  std::optional<PlistDate> date = stored ? stored->asDate() : std::nullopt;
  return date ? date->unixSeconds() : platform::now();
}

int ManualTimeCell::getTimeInSeconds() { return GetTimeElapsedForTheday(*getTime()); }

std::string ManualTimeCell::getTimeString() { return ManualEndTimeString(*getTime(), platform::now()); }

void ManualTimeCell::setTime(ui::DatePicker& picker, ui::TableViewCell* cell) {
  // With no cell to redraw or no dictionary to write into, the picker change is dropped.
  if (cell == nullptr || basedict == nullptr) {
    return;
  }
  basedict->SetValue(dateTag, PlistValue(PlistDate::fromUnix(picker.date())));
  cell->setText(textWithTime("     "));
}

void ManualTimeCell::ObserveManualModeOn() {
  if (basedict == nullptr) {
    return;
  }
  // The settings hold the new end before the daemon is told that manual mode is on.
  basedict->SetValue(dateTag, PlistValue(PlistDate::fromUnix(platform::now() + ManualModeLength)));
  BaseDictionary::PostInterProcessNotification(ManualSwitchedOnNotification);
  // The lock fails once the screen is gone, and the cast fails if the stored view is not a table;
  // either way no reload.
  if (auto shown = std::dynamic_pointer_cast<ui::TableView>(myTableView.lock())) {
    shown->reloadData();
  }
  ui::setNeedsRepaint();
}
