/*
 * Serves the calendar mode as one schedule object. Its editor shows an on/off switch, the profile
 * row, one checkmark row per calendar and a usage text. The switch and the chosen profile live in
 * the app's settings through Model, and each change made here is written there before the daemon
 * is told of a schedule change. The rows are built when the instance is first made, and again only
 * if they were never set.
 */
#include "app/model/CalenderSchedule.h"

#include "app/model/Calendar.h"
#include "app/model/Model.h"
#include "app/model/Profile.h"
#include "platform/LocalizedStrings.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"

namespace {

// Allocated and never deleted, so the slot is never destroyed at exit; only ResetForTesting
// empties it.
std::shared_ptr<CalenderSchedule>& instance() {
  static auto* single = new std::shared_ptr<CalenderSchedule>;
  return *single;
}

}  // namespace

// The first call constructs the schedule, reading its profile from the model, and builds its rows.
// Later calls return that same object.
std::shared_ptr<CalenderSchedule> CalenderSchedule::Schedule() {
  std::shared_ptr<CalenderSchedule>& single = instance();
  if (!single) {
    single = std::make_shared<CalenderSchedule>();
    single->buildCalendarRows();
  }
  return single;
}

// The next Schedule() call makes and builds a new instance.
void CalenderSchedule::ResetForTesting() { instance().reset(); }

// A missing CalendarProfile reads as 0 through the model's integer getter.
CalenderSchedule::CalenderSchedule() {
  scheduleId = std::to_string(CalenderScheduleId);
  profile = Profile::ProfileWithId(Model::GetModel().GetIntegerValue(CalendarProfileKey));
}

// The list is set to empty before anything else. Without ScreenRows it stays empty but set, so
// ViewDataSource returns it and does not retry.
void CalenderSchedule::buildCalendarRows() {
  viewDataSource = SectionList{};
  ScreenRows* rows = GetScreenRows();
  if (rows == nullptr) {
    return;
  }
  SectionPointer enable = rows->initWithHeader("");
  // The switch edits the model itself, which tells the daemon.
  rows->addCell(*enable, rows->OnOffCell(ui::localizedString("Enable"), CalSyncEnabledKey, Model::GetModel()));
  SectionPointer profileRow = rows->initWithHeader("");
  rows->addCell(*profileRow, rows->NameCell(*this));
  // One checkmark row per calendar, in CalendarList order.
  SectionPointer calendars = rows->initWithHeader(ui::localizedString("Calendars"));
  for (const std::shared_ptr<Calendar>& calendar : Calendar::CalendarList()) {
    rows->addCell(*calendars, calendar->GetCell());
  }
  SectionPointer usage = rows->initWithHeader(ui::localizedString("Usage Information"));
  rows->addCell(*usage, rows->TextViewCell(""));
  *viewDataSource = {enable, profileRow, calendars, usage};
}

std::string CalenderSchedule::ViewControllerClassName() const { return "BaseController"; }

// Rebuilds only while the list was never set; an empty but set list is returned as it is.
const SectionList& CalenderSchedule::ViewDataSource() {
  if (!viewDataSource) {
    buildCalendarRows();
  }
  return *viewDataSource;
}

std::string CalenderSchedule::Name() const { return ui::localizedString("iPhone Calender"); }

bool CalenderSchedule::Enabled() { return Model::GetModel().GetBoolValue(CalSyncEnabledKey); }

std::string CalenderSchedule::RepeatString() const { return ui::localizedString("Syncs with your Calendar"); }

// Model::SetBoolValue writes first and posts for the keys it knows; this then posts a schedule
// change, whatever the key.
void CalenderSchedule::SetBoolValue(const std::string& key, bool value) {
  Model::GetModel().SetBoolValue(key, value);
  PostMyNotification(key);
}

void CalenderSchedule::SetIntegerValue(const std::string& key, int value) {
  Model::GetModel().SetIntegerValue(key, value);
}

// The key is ignored: each call posts ScheduleChangedNotification.
void CalenderSchedule::PostMyNotification(const std::string&) {
  PostInterProcessNotification(ScheduleChangedNotification);
}

// No profile stores DefaultProfileId, so the settings always hold a number.
void CalenderSchedule::SetProfile(std::shared_ptr<::Profile> newProfile) {
  profile = std::move(newProfile);
  // The settings hold the choice before the daemon is told.
  SetIntegerValue(CalendarProfileKey, profile ? profile->GetProfileId() : DefaultProfileId);
  PostMyNotification(CalendarProfileKey);
}
