/*
 * Tests the two event-list walks with a fixture that replaces the wake-up arranger by a recorder,
 * noting each request's formatted time, mode and whether it came from the calendar list. The clock
 * starts at 10:30 on a fixed test day. Both lists are process-wide singletons, so TearDown empties
 * them and removes the recorder, keeping tests independent. The final test covers the event type's
 * delta and description on its own.
 */
#include "daemon/events/scheduleInfo.h"

#include <gtest/gtest.h>

#include "tests/support/daemon/EngineTestClock.h"

namespace {

// One recorded wake-up request; the date is kept as formatted text so that expectations compare
// readable times.
struct Arranged {
  std::string date;
  int mode;
  bool calendarList;
  bool operator==(const Arranged&) const = default;
};

class ScheduleInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Captures this fixture, so TearDown must reset the arranger before the fixture is gone.
    scheduleInfo::SetWakeUpArranger([this](double date, int mode, const scheduleInfo& list) {
      arranged.push_back({EngineTestClock::show(date), mode, list.IsCalendar()});
    });
    clock.set(at(10, 30));
  }
  void TearDown() override {
    // An empty function makes later requests do nothing instead of calling into a destroyed
    // fixture.
    scheduleInfo::SetWakeUpArranger({});
    scheduleInfo::CalendarInstance().Clear();
    scheduleInfo::CustomScheduleInstance().Clear();
  }
  static double at(int hour, int minute = 0) { return EngineTestClock::at(2026, 12, 14, hour, minute); }
  // The event runs from startHour to endHour on the test day, is named "e" plus its id, and takes
  // its calendar flag from the list it joins.
  static void add(scheduleInfo& list, int startHour, int endHour, int id, int profile = 1) {
    list.AddObject(std::make_unique<BaseEvent>(at(startHour), at(endHour), "e" + std::to_string(id), id, profile,
                                               list.IsCalendar()));
  }

  EngineTestClock clock;
  std::vector<Arranged> arranged;
  scheduleInfo& custom = scheduleInfo::CustomScheduleInstance();
  scheduleInfo& calendar = scheduleInfo::CalendarInstance();
};

// Sorted, the list is [10–11, 9–12], so the back is the 9:00 event, running at 10:30. Its end is
// arranged at 12:00 plus the delta, which prints as two seconds, and the 10:00 event waits behind
// it.
TEST_F(ScheduleInfoTest, EarliestStartedEventRunsAndOverlapsWait) {
  add(custom, 10, 11, 2);
  add(custom, 9, 12, 1);
  custom.Sort();
  const BaseEvent* running = custom.GetEventWhichMightResultIntoChangeInProfile();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->EventId(), 1);
  EXPECT_TRUE(custom.SetNexWakeUpEvent(0));
  EXPECT_EQ(arranged, (std::vector<Arranged>{{"2026-12-14 12:00:02 +0100", 0, false}}));
}

// No Sort is needed, since each list holds one event. Both are running at 10:30, and the calendar
// one (profile 3) wins through the free function.
TEST_F(ScheduleInfoTest, CalendarEventWinsOverCustomSchedule) {
  add(custom, 9, 12, 1, 1);
  add(calendar, 10, 11, 7, 3);
  const BaseEvent* running = GetEventWhichMightResultIntoChangeInProfile();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->ProfileId(), 3);
  EXPECT_TRUE(running->IsCalendarEventType());
}

// Sorted [11–12, 7–8]: the 7–8 event ended before 10:30 and is popped, and the 11–12 event has not
// started. The walk returns null and arranges its start. At 12:00 its end equals now, which this
// walk neither runs nor drops.
TEST_F(ScheduleInfoTest, OverEventsAreDroppedAndEndingNowIsNotRunning) {
  add(custom, 11, 12, 2);
  add(custom, 7, 8, 1);
  custom.Sort();
  EXPECT_EQ(custom.GetEventWhichMightResultIntoChangeInProfile(), nullptr);
  EXPECT_EQ(custom.Events().size(), 1u) << "the event over at 08:00 is gone";
  EXPECT_TRUE(custom.SetNexWakeUpEvent(0));
  EXPECT_EQ(arranged.back().date, "2026-12-14 11:00:02 +0100");

  clock.set(at(12));
  EXPECT_EQ(custom.GetEventWhichMightResultIntoChangeInProfile(), nullptr);
  EXPECT_EQ(custom.Events().size(), 1u) << "ending exactly now: neither running nor removed";
}

// Mode 0 sets the start's awake flag, so the repeat is skipped. Mode 1 uses separate flags and
// arranges once. Forcing mode 0 arranges again, and mode 2 still returns true.
TEST_F(ScheduleInfoTest, FlagsArrangeEachBoundaryOncePerKindUnlessForced) {
  add(custom, 11, 12, 1);
  EXPECT_TRUE(custom.SetNexWakeUpEvent(0));
  EXPECT_TRUE(custom.SetNexWakeUpEvent(0));
  EXPECT_EQ(arranged.size(), 1u);
  EXPECT_TRUE(custom.SetNexWakeUpEvent(1));
  EXPECT_TRUE(custom.SetNexWakeUpEvent(1));
  EXPECT_EQ(arranged.size(), 2u);
  EXPECT_EQ(arranged.back().mode, 1);
  EXPECT_TRUE(custom.SetNexWakeUpEvent(0, true));
  EXPECT_EQ(arranged.size(), 3u);
  EXPECT_TRUE(custom.SetNexWakeUpEvent(2));
  EXPECT_EQ(arranged.size(), 3u) << "an unknown mode arranges nothing";
}

TEST_F(ScheduleInfoTest, EmptyListsArrangeNothing) {
  EXPECT_EQ(GetEventWhichMightResultIntoChangeInProfile(), nullptr);
  EXPECT_FALSE(SetNexWakeUpEvent(0));
  EXPECT_TRUE(arranged.empty());
}

// The free function walks the calendar list first, so its 14:00 start is recorded before the
// custom list's 15:00 start.
TEST_F(ScheduleInfoTest, BothListsArrangeTheirOwnWakeUps) {
  add(calendar, 14, 15, 5);
  add(custom, 15, 16, 1);
  EXPECT_TRUE(SetNexWakeUpEvent(0));
  EXPECT_EQ(arranged,
            (std::vector<Arranged>{{"2026-12-14 14:00:02 +0100", 0, true}, {"2026-12-14 15:00:02 +0100", 0, false}}));
}

// The manual event, appended after the sort, takes the list's one pending wake-up while it runs.
// Once it is gone, the schedule's boundary that it displaced must be arranged again, whether the
// schedule was running (its end) or had not started yet (its start).
TEST_F(ScheduleInfoTest, BoundaryDisplacedByTheManualEventIsArrangedAgain) {
  // Each case traces one schedule. It is arranged at 10:30, then displaced by a manual event from
  // 10:30 to 10:40. Because the manual event's start equals now, its end is arranged, and clearing
  // the marks frees the schedule's boundary. At 10:41 the manual event is removed and that
  // boundary is arranged a third time.
  struct Case {
    int scheduleStart;
    int scheduleEnd;
    const char* expected;
  };
  const Case cases[] = {
      {10, 12, "2026-12-14 12:00:02 +0100"},  // running schedule: its end
      {11, 12, "2026-12-14 11:00:02 +0100"},  // schedule later today: its start
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.expected);
    custom.Clear();
    arranged.clear();
    clock.set(at(10, 30));
    add(custom, test.scheduleStart, test.scheduleEnd, 1);
    custom.Sort();
    EXPECT_TRUE(custom.SetNexWakeUpEvent(0));
    // Appended without sorting, so the manual event sits at the back regardless of its start.
    custom.AddObject(std::make_unique<BaseEvent>(at(10, 30), at(10, 40), "Manual", 99999, 1, false));
    EXPECT_TRUE(custom.SetNexWakeUpEvent(0));
    ASSERT_EQ(arranged.size(), 2u);
    EXPECT_EQ(arranged.back().date, "2026-12-14 10:40:02 +0100");

    clock.set(at(10, 41));
    custom.RemoveObject(99999);
    EXPECT_TRUE(custom.SetNexWakeUpEvent(0));
    ASSERT_EQ(arranged.size(), 3u) << "the displaced boundary was never arranged again";
    EXPECT_EQ(arranged.back().date, test.expected);
  }
}

// After setEndDate the end delta follows the new end. Describe prints each flag as 0 or 1, with
// only the sleep-time end flag set.
TEST(BaseEvent, DeltasFollowTheBoundariesAndFlagsPrint) {
  EngineTestClock clock;
  BaseEvent event(EngineTestClock::at(2026, 12, 14, 22), EngineTestClock::at(2026, 12, 15, 7), "Night", 1, 1);
  EXPECT_EQ(EngineTestClock::show(event.getStartDateWithDelta()), "2026-12-14 22:00:02 +0100");
  EXPECT_EQ(EngineTestClock::show(event.getEndDateWithDelta()), "2026-12-15 07:00:02 +0100");
  event.SetwakeUpArrangedDuringSleepForEndFlag(true);
  event.setEndDate(EngineTestClock::at(2026, 12, 15, 8));
  EXPECT_EQ(EngineTestClock::show(event.getEndDateWithDelta()), "2026-12-15 08:00:02 +0100");
  EXPECT_NE(event.Describe().find("wakeUpFlagForStart:0, wakeUpFlagForEnd:0, wakeUpFlagForSleepStart:0, "
                                  "wakeUpFlagForSleepEnd:1, profile:1"),
            std::string::npos);
}

}  // namespace
