/*
 * Provides rows that show a label and a value and open another screen when selected: a schedule's
 * profile, its repeat days, its name, a profile's name, and the manual schedule's profile. Each
 * kind supplies its own label, value and next screen; NameCell's drawing and selection combine
 * them. Rows tied to a schedule keep a raw pointer to it, and the profile-name row a raw pointer
 * to its profile. When that pointer is null, the row shows the localized "None" and offers no next
 * screen.
 */
#include "app/screens/NameCell.h"

#include "app/model/ManualSchedule.h"
#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "app/screens/ProfileListController.h"
#include "app/screens/RepeatListController.h"
#include "app/screens/Section.h"
#include "app/screens/TextFieldCell.h"
#include "app/screens/TextFieldController.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/TableView.h"

namespace {

std::string localizedNone() { return ui::localizedString("None"); }

// The one-line name editor: a list of one section holding one text-field row for the record.
std::shared_ptr<ui::ViewController> nameEditor(std::shared_ptr<TextFieldCell> field, const std::string& name) {
  // The section has an empty header, so the editor shows just the one field.
  SectionPointer section = Section::initWithHeader("");
  section->addCell(field);
  // The field row is passed both inside the list and on its own, so the editor can reach the field
  // directly.
  return std::make_shared<TextFieldController>(SectionList{section}, name, field);
}

}  // namespace

std::shared_ptr<NameCell> NameCell::initWithSchedule(Schedule& schedule, std::optional<std::string> nextControllerName,
                                                     SectionList nextDataSource) {
  // Keeps the schedule's address, not a copy; the schedule must outlive the row.
  return made<NameCell>(&schedule, std::move(nextControllerName), std::move(nextDataSource));
}

std::shared_ptr<ui::TableViewCell> NameCell::getTableViewCell(ui::TableView& table) {
  std::shared_ptr<ui::TableViewCell> cell = reusableCell(table);
  // Label and value are separated by five blanks, e.g. "Profile :     None".
  cell->setText(GetNameLabel() + "     " + GetName());
  cell->setAccessoryType(ui::AccessoryType::DisclosureIndicator);
  // The disclosure arrow is hidden while the table is in editing mode.
  cell->setHidesAccessoryWhenEditing(true);
  return cell;
}

void NameCell::cellSelected(ui::ViewController& controller) { push(controller, nextScreen()); }

std::string NameCell::GetNameLabel() { return ui::localizedString("Profile :"); }

std::string NameCell::GetName() {
  // Both a missing schedule and a schedule without a profile read as "None".
  std::shared_ptr<Profile> profile = schedule != nullptr ? schedule->Profile() : nullptr;
  return profile ? profile->Name() : localizedNone();
}

std::shared_ptr<ui::ViewController> NameCell::nextScreen() {
  return schedule != nullptr ? std::make_shared<ProfileListController>(*schedule) : nullptr;
}

std::shared_ptr<SceduleRepeatStringCell> SceduleRepeatStringCell::initWithSchedule(
    Schedule& schedule, std::optional<std::string> nextControllerName, SectionList nextDataSource) {
  return made<SceduleRepeatStringCell>(&schedule, std::move(nextControllerName), std::move(nextDataSource));
}

std::string SceduleRepeatStringCell::GetNameLabel() { return ui::localizedString("Repeats :"); }

std::string SceduleRepeatStringCell::GetName() {
  return schedule != nullptr ? schedule->RepeatString() : localizedNone();
}

std::shared_ptr<ui::ViewController> SceduleRepeatStringCell::nextScreen() {
  // The repeat list edits this same schedule object.
  return schedule != nullptr ? std::make_shared<RepeatListController>(*schedule) : nullptr;
}

std::shared_ptr<ScheduleNameCell> ScheduleNameCell::initWithSchedule(Schedule& schedule,
                                                                     std::optional<std::string> nextControllerName,
                                                                     SectionList nextDataSource) {
  return made<ScheduleNameCell>(&schedule, std::move(nextControllerName), std::move(nextDataSource));
}

std::string ScheduleNameCell::GetNameLabel() { return ui::localizedString("Name"); }

// A new schedule has a record with an empty name: the row then reads "Name" and nothing.
std::string ScheduleNameCell::GetName() { return schedule != nullptr ? schedule->Name() : localizedNone(); }

std::shared_ptr<ui::ViewController> ScheduleNameCell::nextScreen() {
  if (schedule == nullptr) {
    return nullptr;
  }
  // The current name serves both as the field's starting text and as the editor's name.
  return nameEditor(TextFieldCell::initWithTitle(GetName(), *schedule), GetName());
}

std::shared_ptr<ProfileNameCell> ProfileNameCell::initWithProfile(Profile& profile,
                                                                  std::optional<std::string> nextControllerName,
                                                                  SectionList nextDataSource) {
  // Made without a schedule, so the profile pointer set next is this row's only source of data.
  auto row = made<ProfileNameCell>(nullptr, std::move(nextControllerName), std::move(nextDataSource));
  row->profileforName = &profile;
  return row;
}

std::string ProfileNameCell::GetNameLabel() { return ui::localizedString("Name"); }

std::string ProfileNameCell::GetName() { return profileforName != nullptr ? profileforName->Name() : localizedNone(); }

std::shared_ptr<ui::ViewController> ProfileNameCell::nextScreen() {
  if (profileforName == nullptr) {
    return nullptr;
  }
  return nameEditor(TextFieldCell::initWithTitle(GetName(), *profileforName), GetName());
}

std::shared_ptr<ManualProfileCell> ManualProfileCell::init() {
  // The manual schedule lives as long as the app.
  return made<ManualProfileCell>(ManualSchedule::Schedule().get(), std::nullopt, {});
}

std::shared_ptr<ui::ViewController> ManualProfileCell::nextScreen() {
  // The manual schedule's profile list comes from its own factory; this row's next data source is
  // not used.
  return ProfileListController::initForManualScedule();
}
