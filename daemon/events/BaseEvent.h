#pragma once

#include <string>
#include <vector>

// One concrete stretch of time during which a profile should be in force. Times are seconds
// since 1970. Boundaries are acted on 2 seconds late, so that at a wake-up the start has passed
// (the event runs) or the end has passed (the event is over).
class BaseEvent {
 public:
  static constexpr double BoundaryDelta = 2.0;

  BaseEvent(double start, double end, const std::string& name = "", int eventId = 0, int profileId = -1,
            bool isCalEvent = false);

  double getStartDate() const { return start; }
  double getEndDate() const { return end; }
  double getStartDateWithDelta() const { return startWithDelta; }
  double getEndDateWithDelta() const { return endWithDelta; }
  void setStartDate(double date);
  void setEndDate(double date);

  int EventId() const { return eventId; }
  int ProfileId() const { return profileIdd; }
  void SetProfileId(int profileId) { profileIdd = profileId; }
  bool IsCalendarEventType() const { return isCalendarEvent; }
  const std::string& Name() const { return name; }

  void SetwakeUpArrangedForStartFlag(bool on) { wakeUpArrangedForStart = on; }
  bool GetwakeUpArrangedForStartFlag() const { return wakeUpArrangedForStart; }
  void SetwakeUpArrangedForEndFlag(bool on) { wakeUpArrangedForEnd = on; }
  bool GetwakeUpArrangedForEndFlag() const { return wakeUpArrangedForEnd; }
  void SetwakeUpArrangedDuringSleepForStartFlag(bool on) { wakeUpArrangedDuringSleepForStart = on; }
  bool GetwakeUpArrangedDuringSleepForStartFlag() const { return wakeUpArrangedDuringSleepForStart; }
  void SetwakeUpArrangedDuringSleepForEndFlag(bool on) { wakeUpArrangedDuringSleepForEnd = on; }
  bool GetwakeUpArrangedDuringSleepForEndFlag() const { return wakeUpArrangedDuringSleepForEnd; }

  // The event's line of the log, at warning level.
  void Print() const;
  std::string Describe() const;

 private:
  double start = 0;
  double end = 0;
  double startWithDelta = 0;
  double endWithDelta = 0;
  bool wakeUpArrangedForStart = false;
  bool wakeUpArrangedForEnd = false;
  bool wakeUpArrangedDuringSleepForStart = false;
  bool wakeUpArrangedDuringSleepForEnd = false;
  std::string name;
  int eventId = 0;
  int profileIdd = -1;
  std::vector<int> repeatInfo;
  bool isCalendarEvent = false;
};
