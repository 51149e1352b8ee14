/*
 * Keeps the schedules of schedule.plist and the rows the schedule screens show. Creation and
 * deletion number the ids "1" to "N" by position in the list. The file, the schedule list and the
 * cell list share one process-wide state built on first use, reached through AllSchedules and
 * CellsForSchedule. A schedule from CreateNewSchedule only stores its edits until SaveNewSchedule
 * appends, writes and announces it. After that each setter rewrites the whole file, and switch,
 * time, profile and repeat changes also post schedule-changed to other processes.
 */
#include "app/model/Schedule.h"

#include <algorithm>

#include "app/model/CalenderSchedule.h"
#include "app/model/Model.h"
#include "app/model/Profile.h"
#include "app/model/RecordFile.h"
#include "app/model/TimeOfDay.h"
#include "platform/Clock.h"
#include "platform/LocalizedStrings.h"
#include "shared/Ids.h"
#include "shared/Keys.h"
#include "shared/Notifications.h"
#include "shared/Paths.h"

using platform::PlistValue;

namespace {

struct ScheduleState {
  std::optional<RecordFile> MasterScheduleDict;
  std::optional<std::vector<std::shared_ptr<Schedule>>> ScheduleArray;
  // The list-screen cells: one per schedule, then the calendar schedule.
  std::optional<std::vector<CellPointer>> ScheduleCells;
};

ScheduleState& state() {
  // Allocated once and never freed; ResetForTesting replaces its contents.
  static auto* current = new ScheduleState;
  return *current;
}

// The whole of schedule.plist, read on first need. A missing file starts empty.
RecordFile& master() {
  ScheduleState& current = state();
  if (!current.MasterScheduleDict) {
    current.MasterScheduleDict = ReadRecordFile(ScheduleFilePath);
    // An unreadable file gets an empty dictionary, but its mayBeWritten stays false, so
    // PersistData never writes over it.
    if (!current.MasterScheduleDict->dictionary) {
      current.MasterScheduleDict->dictionary = PlistValue::dictionary();
    }
  }
  return *current.MasterScheduleDict;
}

std::optional<std::int64_t> idNumber(const std::string& scheduleId) {
  try {
    std::size_t used = 0;
    // The whole string must be a number: "3" gives 3, "3a" gives none because only one of two
    // characters was used, and stoll throws for "x" or a value too large, which also gives none.
    long long number = std::stoll(scheduleId, &used);
    return used == scheduleId.size() ? std::optional<std::int64_t>(number) : std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<Schedule> Schedule::ScheduleWithId(const std::string& scheduleId) {
  (void)master();
  // Each call makes a new object; it is not the one AllSchedules holds for this id.
  return initFromId(scheduleId);
}

const std::vector<std::shared_ptr<Schedule>>& Schedule::AllSchedules() {
  InitScheduleArray();
  return *state().ScheduleArray;
}

const std::vector<CellPointer>& Schedule::CellsForSchedule() {
  InitScheduleCells();
  return *state().ScheduleCells;
}

void Schedule::InitScheduleArray() {
  ScheduleState& current = state();
  if (current.ScheduleArray) {
    return;
  }
  current.ScheduleArray.emplace();
  // One schedule per file key, whatever the key's text.
  for (const auto& [key, entry] : master().dictionary->entries()) {
    current.ScheduleArray->push_back(ScheduleWithId(key));
  }
}

void Schedule::InitScheduleCells() {
  ScheduleState& current = state();
  if (current.ScheduleCells) {
    return;
  }
  InitScheduleArray();
  current.ScheduleCells.emplace();
  ScreenRows* rows = GetScreenRows();
  // With no screen rows, the empty list is cached, and its cells are not built later.
  if (rows == nullptr) {
    return;
  }
  for (const std::shared_ptr<Schedule>& schedule : *current.ScheduleArray) {
    current.ScheduleCells->push_back(rows->MultipleTimeCell(schedule));
  }
  // The calendar schedule's row always comes after all the saved schedules.
  current.ScheduleCells->push_back(rows->MultipleTimeCell(CalenderSchedule::Schedule()));
}

std::shared_ptr<Schedule> Schedule::CreateNewSchedule() {
  PlistValue everyDay = PlistValue::array();
  for (int weekday = 1; weekday <= 7; ++weekday) {
    // Days 1 to 7, where RepeatString reads 1 as Sunday.
    everyDay.append(weekday);
  }
  // Start and end from the same instant: a new schedule has no length until it is edited.
  double now = platform::now();
  PlistValue entry = PlistValue::dictionary();
  entry.set(EnabledKey, false);
  // Seconds into the day, as GetTimeElapsedForTheday gives them.
  entry.set(StartTimeKey, GetTimeElapsedForTheday(now));
  entry.set(EndTimeKey, GetTimeElapsedForTheday(now));
  entry.set(NameKey, "");
  entry.set(ProfileKey, SilentProfileId);
  entry.set(RepeatInfoKey, everyDay);

  auto schedule = std::make_shared<Schedule>();
  // The record is set directly rather than through setters, so nothing is written or posted here.
  schedule->dict = entry;
  // One past the count: three saved schedules give "4". This works because DeleteSchedule keeps
  // the ids at 1 to N.
  schedule->scheduleId = std::to_string(AllSchedules().size() + 1);
  schedule->profile = Profile::ProfileWithId(SilentProfileId);
  schedule->initViewDataSource();
  // Set last, so that only later edits are held back from the file.
  schedule->isNotComitted = true;
  return schedule;
}

void Schedule::SaveNewSchedule(const std::shared_ptr<Schedule>& schedule) {
  InitScheduleArray();
  ScheduleState& current = state();
  current.ScheduleArray->push_back(schedule);
  ScreenRows* rows = GetScreenRows();
  // Only cells already built are extended; otherwise InitScheduleCells builds them later from the
  // list, which now includes this schedule.
  if (current.ScheduleCells && rows != nullptr) {
    current.ScheduleCells->push_back(rows->MultipleTimeCell(schedule));
  }
  // The file holds the schedule before the daemon is told to read it.
  schedule->PersistData();
  schedule->PostMyNotification("");
  // Cleared after the first write and post, so later setters persist and announce.
  schedule->isNotComitted = false;
}

void Schedule::DeleteSchedule(std::shared_ptr<Schedule> schedule) {
  InitScheduleArray();
  ScheduleState& current = state();
  std::vector<std::shared_ptr<Schedule>>& schedules = *current.ScheduleArray;
  // Matches by pointer; the by-value parameter keeps the object alive for the steps below.
  std::erase(schedules, schedule);
  // Without a record, this schedule's later PersistData removes a key instead of storing one.
  schedule->dict.reset();
  // Ids stay 1 to N: each remaining schedule is stored under its place in the list.
  for (std::size_t index = 0; index < schedules.size(); ++index) {
    schedules[index]->scheduleId = std::to_string(index + 1);
    // With ids 1, 2 and 3, deleting "2" stores the former "3" under "2", over the deleted record.
    // Each PersistData rewrites the whole file.
    schedules[index]->PersistData();
  }
  // The old highest id is now free; storing the emptied record there removes its key.
  schedule->scheduleId = std::to_string(schedules.size() + 1);
  // In the same example the id becomes "3", so key "3" leaves the file.
  schedule->PersistData();
  // Positions changed, so all cells are rebuilt from the list rather than edited.
  current.ScheduleCells.reset();
  InitScheduleCells();
  // Posted once, after every write, so other processes read the final file.
  PostScheduleChangedNotification();
}

void Schedule::PostScheduleChangedNotification() { PostInterProcessNotification(ScheduleChangedNotification); }

std::shared_ptr<Schedule> Schedule::initFromId(const std::string& scheduleId) {
  auto schedule = std::make_shared<Schedule>();
  const PlistValue* entry = master().dictionary->find(scheduleId);
  // A missing entry, or one that is not a dictionary, gives an empty record.
  schedule->dict = entry != nullptr && entry->isDictionary() ? *entry : PlistValue::dictionary();
  schedule->scheduleId = scheduleId;
  // The profile comes from ProfileWithId, so Profile::CanBeDeleted can compare it by identity. An
  // id with no profile gives null.
  schedule->profile = Profile::ProfileWithId(schedule->GetIntegerValue(ProfileKey));
  schedule->initViewDataSource();
  schedule->isNotComitted = false;
  return schedule;
}

void Schedule::initViewDataSource() {
  // Replaces any earlier rows, unlike the profile editor, which is built once.
  viewDataSource = SectionList{};
  ScreenRows* rows = GetScreenRows();
  if (rows == nullptr) {
    return;
  }
  // Builds a section of one or two cells and appends it in call order.
  auto section = [&](CellPointer first, CellPointer second = nullptr) {
    SectionPointer made = rows->initWithHeader("");
    rows->addCell(*made, std::move(first));
    if (second) {
      rows->addCell(*made, std::move(second));
    }
    viewDataSource->push_back(made);
  };
  section(rows->ScheduleNameCell(*this));
  section(rows->OnOffCell(ui::localizedString("Enable"), EnabledKey, *this));
  // Start and end share one section. Each carries its own one-cell list for the time screen it
  // opens.
  section(rows->ScheduleTimeCell(ui::localizedString("Starts"), "ScheduleTimeViewController", GetStartTimeDataSource(),
                                 StartTimeKey, *this),
          rows->ScheduleTimeCell(ui::localizedString("Ends"), "ScheduleTimeViewController", GetEndTimeDataSource(),
                                 EndTimeKey, *this));
  section(rows->NameCell(*this));
  section(rows->SceduleRepeatStringCell(*this));
}

// One section with a single start-time cell, or an empty list without screen rows.
SectionList Schedule::GetStartTimeDataSource() {
  ScreenRows* rows = GetScreenRows();
  if (rows == nullptr) {
    return {};
  }
  SectionPointer section = rows->initWithHeader("");
  rows->addCell(*section, rows->ScheduleTimeCell(ui::localizedString("Starts"), std::nullopt, {}, StartTimeKey, *this));
  return {section};
}

SectionList Schedule::GetEndTimeDataSource() {
  ScreenRows* rows = GetScreenRows();
  if (rows == nullptr) {
    return {};
  }
  SectionPointer section = rows->initWithHeader("");
  rows->addCell(*section, rows->ScheduleTimeCell(ui::localizedString("Ends"), std::nullopt, {}, EndTimeKey, *this));
  return {section};
}

std::string Schedule::ViewControllerClassName() const { return "ScheduleViewController"; }

const SectionList& Schedule::ViewDataSource() {
  // Gives an empty list when the rows were never built; it does not build them.
  if (!viewDataSource) {
    viewDataSource = SectionList{};
  }
  return *viewDataSource;
}

std::string Schedule::Name() const { return GetStringValue(NameKey); }

bool Schedule::Enabled() { return GetBoolValue(EnabledKey); }

int Schedule::StartTime() { return GetIntegerValue(StartTimeKey); }

int Schedule::EndTime() { return GetIntegerValue(EndTimeKey); }

std::string Schedule::RepeatString() const {
  static constexpr const char* dayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  auto days = GetArray(RepeatInfoKey);
  // A missing or empty list gives the unlocalised "None".
  if (!days || days->size() == 0) {
    return "None";
  }
  // Any seven entries count as every day; their values are not checked.
  if (days->size() == 7) {
    return ui::localizedString("Everyday");
  }
  // Days [2, 4] give "Mon,Wed", and [2, 9] gives "Mon,".
  std::string text;
  bool isFirst = true;
  for (const PlistValue& day : days->items()) {
    if (!isFirst) {
      text += ",";
    }
    isFirst = false;
    // A number outside the week adds nothing but keeps its comma.
    std::int64_t weekday = day.asInteger().value_or(0);
    if (weekday >= 1 && weekday <= 7) {
      // Day 1 maps to dayNames[0], "Sun".
      text += ui::localizedString(dayNames[weekday - 1]);
    }
  }
  return text;
}

// Twelve-hour times, such as "(09:00 AM - 05:30 PM)"; a time that cannot be turned into a date
// adds an empty part.
std::string Schedule::TimeString() { return "(" + GetTimeForInt(StartTime()) + " - " + GetTimeForInt(EndTime()) + ")"; }

std::string Schedule::GetTimeForInt(int seconds) const {
  auto date = GetDateFromInteger(seconds);
  return date ? FormatCalendarDate(*date, "%I:%M %p") : "";
}

std::optional<double> Schedule::GetDateFromInteger(int seconds) const { return ::GetDateFromInteger(seconds); }

void Schedule::SetBoolValue(const std::string& key, bool value) {
  store(key, PlistValue(value));
  if (IsNotCommited()) {
    return;
  }
  // Written before the daemon is told, so that it reads the change.
  PersistData();
  PostMyNotification(key);
}

void Schedule::SetIntegerValue(const std::string& key, int value) {
  store(key, PlistValue(value));
  // As with switches, an uncommitted schedule only stores the value; a committed one is written,
  // then announced.
  if (IsNotCommited()) {
    return;
  }
  PersistData();
  PostMyNotification(key);
}

void Schedule::SetValue(const std::string& key, std::optional<PlistValue> value) {
  // Written when committed, but never posted: name changes, for example, are not announced.
  store(key, std::move(value));
  if (!IsNotCommited()) {
    PersistData();
  }
}

void Schedule::PersistData() {
  RecordFile& file = master();
  // A schedule without a record has its key removed. The whole file is rewritten, and a failed
  // write is ignored.
  if (dict) {
    file.dictionary->set(scheduleId, *dict);
  } else {
    (void)file.dictionary->remove(scheduleId);
  }
  if (file.mayBeWritten) {
    (void)WriteRecordFileAtomically(ScheduleFilePath, *file.dictionary);
  }
}

// The key is ignored; every change posts the same schedule-changed notification.
void Schedule::PostMyNotification(const std::string&) { PostScheduleChangedNotification(); }

void Schedule::SetProfile(std::shared_ptr<::Profile> newProfile) {
  profile = std::move(newProfile);
  // A null profile is stored as the default id. Going through SetIntegerValue means a committed
  // schedule is written and announced.
  SetIntegerValue(ProfileKey, profile ? profile->GetProfileId() : DefaultProfileId);
}

void Schedule::SetRepeatArray(PlistValue days) {
  // SetValue already writes a committed schedule; it is written again here before the post,
  // because SetValue never posts.
  SetValue(RepeatInfoKey, std::move(days));
  if (IsNotCommited()) {
    return;
  }
  PersistData();
  PostMyNotification(RepeatInfoKey);
}

bool Schedule::IsDayApplicable(int weekday) const {
  // A missing list applies to no day. Days [1, 7] match weekdays 1 and 7, Sunday and Saturday.
  auto days = GetArray(RepeatInfoKey);
  if (!days) {
    return false;
  }
  return std::any_of(days->items().begin(), days->items().end(),
                     [weekday](const PlistValue& day) { return day.asInteger() == weekday; });
}

bool Schedule::IsActive() const {
  Model& model = Model::GetModel();
  // Refreshed on each call, so the answer follows the daemon's current file.
  model.RefreshDaemonDictionary();
  auto current = model.GetValueFromDaemon(CurrentScheduleKey);
  std::int64_t currentSchedule = current ? current->asInteger().value_or(0) : 0;
  // Id "4" is active when the daemon's CurrentSchedule is 4, and a missing value counts as 0. An
  // id that is not a whole number gives none, which never equals a number.
  return idNumber(scheduleId) == currentSchedule;
}

// The next call reads the file again and rebuilds the list and cells.
void Schedule::ResetForTesting() { state() = ScheduleState{}; }
