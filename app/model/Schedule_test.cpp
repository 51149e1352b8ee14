/*
 * Tests Schedule against a sample handset whose files RecordsTestHandset reads and writes, so each
 * test checks both the in-memory records and the bytes of the schedule and settings files. SetUp
 * adds profile 2, "Meeting", so profile changes have a target. threeSchedules replaces the
 * installed schedule file with three entries. watch makes each recorded post carry the file's
 * contents at that moment, which lets a test prove a file was written before its change was
 * announced. The cases cover creating and saving, committed edits, deletion with renumbering, row
 * texts, the active mark, the mode profiles, editor rows, and unreadable or missing files.
 */
#include "app/model/Schedule.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "app/model/CalenderSchedule.h"
#include "app/model/ManualSchedule.h"
#include "app/model/Model.h"
#include "app/model/Profile.h"
#include "app/model/TimeOfDay.h"
#include "platform/Clock.h"
#include "shared/Paths.h"
#include "tests/support/app/RecordsTestHandset.h"

namespace {

using platform::PlistValue;

// Keeps the numbers in the order given, without sorting; days({}) yields an empty array, which
// differs from having no RepeatInfo key at all, and the repeat-text cases use both.
PlistValue days(std::initializer_list<int> numbers) {
  PlistValue list = PlistValue::array();
  for (int number : numbers) {
    list.append(number);
  }
  return list;
}

// Every entry is enabled and repeats on days 2 and 3, with profile 1 unless given; these are the
// same six keys that a saved new schedule gets.
PlistValue scheduleEntry(const std::string& name, int start, int end, int profile = 1) {
  PlistValue entry = PlistValue::dictionary();
  entry.set("Name", name);
  entry.set("Enabled", true);
  entry.set("StartTime", start);
  entry.set("EndTime", end);
  entry.set("Profile", profile);
  entry.set("RepeatInfo", days({2, 3}));
  return entry;
}

class ScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(handset.isReady());
    PlistValue profiles = handset.read(ProfilesFilePath);
    PlistValue meeting = PlistValue::dictionary();
    meeting.set("Name", "Meeting");
    profiles.set("2", meeting);
    handset.write(ProfilesFilePath, profiles);
  }
  // Clears any fake clock a test set, so the next test runs on the real time.
  void TearDown() override { platform::setFakeNow(std::nullopt); }

  void threeSchedules() {
    PlistValue schedules = PlistValue::dictionary();
    schedules.set("1", scheduleEntry("One", 3600, 7200));
    schedules.set("2", scheduleEntry("Two", 7200, 10800));
    schedules.set("3", scheduleEntry("Three", 10800, 14400, 2));
    handset.write(ScheduleFilePath, schedules);
  }
  // The "absent" string stands in for a missing entry, so comparing it with a dictionary fails the
  // check instead of dereferencing null.
  PlistValue stored(const std::string& id) {
    PlistValue file = handset.read(ScheduleFilePath);
    const PlistValue* entry = file.find(id);
    return entry != nullptr ? *entry : PlistValue("absent");
  }

  RecordsTestHandset handset;
};

TEST_F(ScheduleTest, NewScheduleIsBuiltInMemoryAndSavedWithOneNotification) {
  // 14:05:30 today.
  platform::LocalTime today = platform::localTime(platform::now());
  // A new schedule starts at the current time of day, so fixing now at 14:05:30 makes its start
  // 14*3600+5*60+30 = 50730.
  platform::setFakeNow(platform::makeLocalTime(today.year, today.month, today.day, 14, 5, 30));
  // The sample handset ships two schedules, and ids run 1 to N, so the new one gets "3".
  ASSERT_EQ(Schedule::AllSchedules().size(), 2u) << "the installed schedules";
  std::string before = handset.bytes(ScheduleFilePath);

  std::shared_ptr<Schedule> schedule = Schedule::CreateNewSchedule();
  EXPECT_EQ(schedule->ScheduleId(), "3");
  EXPECT_TRUE(schedule->IsNotCommited());
  EXPECT_EQ(schedule->StartTime(), 14 * 3600 + 5 * 60 + 30);
  EXPECT_EQ(schedule->EndTime(), schedule->StartTime());
  EXPECT_EQ(schedule->GetRepeatArray(), days({1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(schedule->Enabled());
  EXPECT_EQ(schedule->Profile(), Profile::ProfileWithId(1));
  EXPECT_EQ(schedule->Name(), "");

  // Picked in the time picker at 11:55 PM, on whatever day the picker shows.
  double picked = platform::makeLocalTime(today.year, today.month, today.day + 3, 23, 55, 0);
  // Only the time of day of the picked instant is kept: 23:55 three days ahead becomes 86100, the
  // StartTime expected after saving.
  schedule->SetIntegerValue("StartTime", GetTimeElapsedForTheday(picked));
  schedule->SetIntegerValue("EndTime", 6 * 3600);
  schedule->SetValue("Name", PlistValue("Nights"));
  schedule->SetRepeatArray(days({1, 2, 7}));
  schedule->SetProfile(Profile::ProfileWithId(2));
  schedule->SetBoolValue("Enabled", true);
  // Before SaveNewSchedule the setters only store, so the file bytes stay identical and nothing is
  // posted.
  EXPECT_EQ(handset.bytes(ScheduleFilePath), before) << "nothing written before saving";
  EXPECT_TRUE(handset.busNames().empty());

  // From here on, each post records the schedule file as it was when the post was made.
  handset.watch(ScheduleFilePath);
  Schedule::SaveNewSchedule(schedule);
  EXPECT_FALSE(schedule->IsNotCommited());
  PlistValue expected = PlistValue::dictionary();
  expected.set("Enabled", true);
  expected.set("StartTime", 23 * 3600 + 55 * 60);
  expected.set("EndTime", 6 * 3600);
  expected.set("Name", "Nights");
  expected.set("Profile", 2);
  expected.set("RepeatInfo", days({1, 2, 7}));
  // The id is the entry's key in the file, not a field inside it, so the entry holds exactly these
  // six keys.
  EXPECT_EQ(stored("3"), expected);
  std::vector<RecordedPost> posts = handset.posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].name, "com.brindlewerk.schedulechanged");
  // The snapshot taken at the post already contains the new name, so the write came first.
  EXPECT_NE(posts[0].watchedFile.find("Nights"), std::string::npos) << "written before it was posted";
  EXPECT_EQ(Schedule::AllSchedules().size(), 3u);
}

// The cases run in order on the same committed schedule, and each case's effect is checked on top
// of the earlier ones.
TEST_F(ScheduleTest, CommittedChangesAreWrittenAndAllButARenameAnnounced) {
  threeSchedules();
  struct Case {
    const char* change;
    std::function<void(Schedule&)> act;
    std::function<bool(const PlistValue&)> isStored;
    bool isAnnounced;
  };
  const Case cases[] = {
      {"rename", [](Schedule& s) { s.SetValue("Name", PlistValue("Renamed")); },
       [](const PlistValue& e) { return e.stringFor("Name") == "Renamed"; }, false},
      {"switch off", [](Schedule& s) { s.SetBoolValue("Enabled", false); },
       [](const PlistValue& e) { return e.booleanFor("Enabled") == false; }, true},
      {"start time", [](Schedule& s) { s.SetIntegerValue("StartTime", 600); },
       [](const PlistValue& e) { return e.integerFor("StartTime") == 600; }, true},
      {"profile", [](Schedule& s) { s.SetProfile(Profile::ProfileWithId(2)); },
       [](const PlistValue& e) { return e.integerFor("Profile") == 2; }, true},
      {"days", [](Schedule& s) { s.SetRepeatArray(days({})); },
       [](const PlistValue& e) { return e.find("RepeatInfo") != nullptr && e.find("RepeatInfo")->size() == 0; }, true},
  };
  std::shared_ptr<Schedule> schedule = Schedule::AllSchedules().at(0);
  ASSERT_EQ(schedule->ScheduleId(), "1");
  handset.watch(ScheduleFilePath);
  // Each case expects 0 or 1 posts, which relies on posts() returning only the posts made since it
  // was last called.
  for (const Case& change : cases) {
    SCOPED_TRACE(change.change);
    change.act(*schedule);
    EXPECT_TRUE(change.isStored(stored("1")));
    std::vector<RecordedPost> posts = handset.posts();
    EXPECT_EQ(posts.size(), change.isAnnounced ? 1u : 0u);
    for (const RecordedPost& post : posts) {
      EXPECT_EQ(post.name, "com.brindlewerk.schedulechanged");
      // The snapshot equals the file now, so no further write followed the post.
      EXPECT_EQ(post.watchedFile, handset.bytes(ScheduleFilePath)) << "written before it was posted";
    }
  }
  // Over the whole loop there are four posts, because the rename announces nothing.
  EXPECT_EQ(handset.busNames(), std::vector<std::string>(4, "com.brindlewerk.schedulechanged"));
}

TEST_F(ScheduleTest, DeletingRenumbersTheRestWithoutGaps) {
  threeSchedules();
  const auto& schedules = Schedule::AllSchedules();
  ASSERT_EQ(schedules.size(), 3u);
  // Deleting the middle of three moves entry "3" down to "2", so the file has no gap and the
  // surviving record's id changes in memory as well.
  Schedule::DeleteSchedule(schedules.at(1));
  PlistValue file = handset.read(ScheduleFilePath);
  EXPECT_EQ(file.entries().size(), 2u);
  EXPECT_FALSE(file.contains("3"));
  EXPECT_EQ(stored("1").stringFor("Name"), "One");
  EXPECT_EQ(stored("2").stringFor("Name"), "Three");
  ASSERT_EQ(Schedule::AllSchedules().size(), 2u);
  EXPECT_EQ(Schedule::AllSchedules().at(1)->ScheduleId(), "2");
  EXPECT_EQ(handset.postedNames(), std::vector<std::string>{"com.brindlewerk.schedulechanged"});
  // The main screen's rows are built anew: the remaining schedules, then the calendar mode.
  const auto& cells = Schedule::CellsForSchedule();
  ASSERT_EQ(cells.size(), 3u);
  // The rebuilt rows end with the calendar mode, whose id is -1, the same value that marks it
  // active in the daemon state below.
  EXPECT_EQ(cells.back()->title, "-1");
}

TEST_F(ScheduleTest, RepeatStringNamesTheDays) {
  struct Case {
    std::optional<PlistValue> repeat;
    std::string text;
  };
  // A missing or empty array reads "None", and all seven days read "Everyday". Otherwise the days
  // keep the array's order, and a number outside 1 to 7 gives an empty name between the commas.
  const Case cases[] = {
      {std::nullopt, "None"},
      {days({}), "None"},
      {days({1, 7}), "Sun,Sat"},
      {days({2, 4, 6}), "Mon,Wed,Fri"},
      {days({1, 2, 3, 4, 5, 6, 7}), "Everyday"},
      {days({2, 9, 3}), "Mon,,Tue"},
  };
  // One uncommitted schedule is reused for every case; since it is never saved, nothing is
  // written.
  std::shared_ptr<Schedule> schedule = Schedule::CreateNewSchedule();
  for (const Case& example : cases) {
    schedule->SetValue("RepeatInfo", example.repeat);
    EXPECT_EQ(schedule->RepeatString(), example.text);
  }
  EXPECT_EQ(CalenderSchedule::Schedule()->RepeatString(), "Syncs with your Calendar");
}

TEST_F(ScheduleTest, TimeStringShowsTwelveHourTimes) {
  struct Case {
    int start;
    int end;
    const char* text;
  };
  // An end earlier than the start is shown as it is, not reordered; midnight shows as 12:00 AM,
  // and hours are padded to two digits.
  const Case cases[] = {
      {22 * 3600, 7 * 3600, "(10:00 PM - 07:00 AM)"},
      {0, 12 * 3600 + 5 * 60, "(12:00 AM - 12:05 PM)"},
      {23 * 3600 + 55 * 60, 13 * 3600, "(11:55 PM - 01:00 PM)"},
  };
  std::shared_ptr<Schedule> schedule = Schedule::CreateNewSchedule();
  for (const Case& example : cases) {
    schedule->SetIntegerValue("StartTime", example.start);
    schedule->SetIntegerValue("EndTime", example.end);
    EXPECT_EQ(schedule->TimeString(), example.text);
  }
  // The calendar mode has no times of its own, so its text is empty.
  EXPECT_EQ(CalenderSchedule::Schedule()->TimeString(), "");
}

TEST_F(ScheduleTest, ActiveMarkFollowsTheDaemonsCurrentSchedule) {
  threeSchedules();
  // IsActive compares a record's id with the CurrentSchedule that the daemon's state file holds;
  // rewriting the file between checks changes the answer.
  auto current = [&](int id) {
    PlistValue state = PlistValue::dictionary();
    state.set("CurrentSchedule", id);
    handset.write(DaemonSettingsFilePath, state);
  };
  current(2);
  EXPECT_TRUE(Schedule::AllSchedules().at(1)->IsActive());
  EXPECT_FALSE(Schedule::AllSchedules().at(0)->IsActive());
  current(-1);
  EXPECT_TRUE(CalenderSchedule::Schedule()->IsActive());
  // An id that no record has leaves every record inactive, the manual mode included.
  current(99999);
  EXPECT_FALSE(ManualSchedule::Schedule()->IsActive());
  EXPECT_FALSE(Schedule::AllSchedules().at(1)->IsActive());
}

TEST_F(ScheduleTest, ModeProfilesLandInTheSettingsAndTellTheDaemon) {
  // The mode profiles are stored in the settings file, not in the schedule file, so that is the
  // file watched.
  handset.watch(SettingsFilePath);
  CalenderSchedule::Schedule()->SetProfile(Profile::ProfileWithId(2));
  ManualSchedule::Schedule()->SetProfile(Profile::ProfileWithId(0));
  PlistValue settings = handset.read(SettingsFilePath);
  EXPECT_EQ(settings.integerFor("CalendarProfile"), 2);
  EXPECT_EQ(settings.integerFor("ManualModeProfile"), 0);
  std::vector<RecordedPost> posts = handset.posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].name, "com.brindlewerk.schedulechanged");
  std::size_t key = posts[0].watchedFile.find("<key>CalendarProfile</key>");
  ASSERT_NE(key, std::string::npos) << "written before it was posted";
  // The first integer after the CalendarProfile key is 2, so the new value was already written
  // when the post went out.
  EXPECT_EQ(posts[0].watchedFile.find("<integer>2</integer>", key), posts[0].watchedFile.find("<integer>", key));
  // The manual mode announces under a name of its own, after the calendar mode's post.
  EXPECT_EQ(posts[1].name, "com.brindlewerk.ManualProfileChanged");
  EXPECT_FALSE(handset.read(ScheduleFilePath).contains("-1")) << "the modes are not schedules of the file";
}

TEST_F(ScheduleTest, EditorsListTheirRows) {
  threeSchedules();
  std::shared_ptr<Schedule> schedule = Schedule::AllSchedules().at(0);
  const SectionList& editor = schedule->ViewDataSource();
  std::vector<std::string> kinds;
  for (const SectionPointer& section : editor) {
    for (const CellPointer& cell : section->cells) {
      // Joining kind, title and key puts the whole editor, in order, into a single comparison.
      kinds.push_back(cell->kind + ":" + cell->title + ":" + cell->key);
    }
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"ScheduleNameCell::", "OnOffCell:Enable:Enabled",
                                             "ScheduleTimeCell:Starts:StartTime", "ScheduleTimeCell:Ends:EndTime",
                                             "NameCell::", "SceduleRepeatStringCell::"}));
  CellPointer starts = FindRow(editor, "ScheduleTimeCell", "Starts");
  // The start row opens the time picker with a one-section list whose first row edits StartTime.
  EXPECT_EQ(starts->nextControllerName, "ScheduleTimeViewController");
  ASSERT_EQ(starts->nextDataSource.size(), 1u);
  EXPECT_EQ(starts->nextDataSource[0]->cells.at(0)->key, "StartTime");

  const SectionList& calendarMode = CalenderSchedule::Schedule()->ViewDataSource();
  ASSERT_EQ(calendarMode.size(), 4u);
  // The calendar mode's switch edits the app's settings record, not a schedule.
  EXPECT_EQ(calendarMode[0]->cells.at(0)->record, &Model::GetModel()) << "the switch edits the settings";
  EXPECT_EQ(calendarMode[0]->cells.at(0)->key, "CalSyncEnabled");
  EXPECT_EQ(calendarMode[2]->header, "Calendars");
  EXPECT_EQ(calendarMode[2]->cells.size(), 3u) << "the sample handset's calendars of enabled stores";
  EXPECT_EQ(calendarMode[3]->header, "Usage Information");
  // Manual mode has no editor rows.
  EXPECT_TRUE(ManualSchedule::Schedule()->ViewDataSource().empty());
}

TEST_F(ScheduleTest, UnreadableScheduleFileShowsNoSchedulesAndIsNeverOverwritten) {
  const std::string garbage = "not a property list";
  // An unreadable file reads as no schedules; a new schedule is then still saved into the
  // in-memory list, but the file bytes are left as they were.
  handset.writeBytes(ScheduleFilePath, garbage);
  EXPECT_TRUE(Schedule::AllSchedules().empty());
  std::shared_ptr<Schedule> schedule = Schedule::CreateNewSchedule();
  schedule->SetValue("Name", PlistValue("Kept in memory"));
  Schedule::SaveNewSchedule(schedule);
  EXPECT_EQ(Schedule::AllSchedules().size(), 1u);
  EXPECT_EQ(handset.bytes(ScheduleFilePath), garbage);
}

TEST_F(ScheduleTest, MissingScheduleFileIsCreatedByTheFirstSave) {
  // With no file there are no schedules, the first id is "1", and the first save creates the file.
  std::filesystem::remove(handset.file(ScheduleFilePath));
  EXPECT_TRUE(Schedule::AllSchedules().empty());
  std::shared_ptr<Schedule> schedule = Schedule::CreateNewSchedule();
  EXPECT_EQ(schedule->ScheduleId(), "1");
  schedule->SetValue("Name", PlistValue("First"));
  Schedule::SaveNewSchedule(schedule);
  EXPECT_EQ(stored("1").stringFor("Name"), "First");
}

}  // namespace
