#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The rows and sections of the screens belong to the screens; the records only build the lists
// for their own editors and keep a few rows (the schedule rows of the main screen, the rows of
// the profiles screen). They reach the screens' classes through this interface, which the
// screens implement with their row classes and set at start (SetScreenRows).
class BaseCell;
class BaseDictionary;
class Profile;
class Schedule;
class Section;

using CellPointer = std::shared_ptr<BaseCell>;
using SectionPointer = std::shared_ptr<Section>;
using SectionList = std::vector<SectionPointer>;

class ScreenRows {
 public:
  virtual ~ScreenRows() = default;

  // Section: a header ("" shows none) and its rows.
  virtual SectionPointer initWithHeader(const std::string& header) = 0;
  virtual void addCell(Section& section, CellPointer cell) = 0;
  // Removes that row object wherever it occurs.
  virtual void removeCell(Section& section, const CellPointer& cell) = 0;

  // BaseCell initWithTitle(title, profile): opens the profile's editor.
  virtual CellPointer ProfileCell(const std::string& title, Profile& profile) = 0;
  // OnOffCell, CheckmarkCell initWithTitle(title, boolTag, record).
  virtual CellPointer OnOffCell(const std::string& title, const std::string& boolTag, BaseDictionary& record) = 0;
  virtual CellPointer CheckmarkCell(const std::string& title, const std::string& boolTag, BaseDictionary& record) = 0;
  // ScheduleTimeCell initWithTitle(title, nextControllerName, nextDataSource, intTag, record).
  virtual CellPointer ScheduleTimeCell(const std::string& title, const std::optional<std::string>& nextControllerName,
                                       SectionList nextDataSource, const std::string& intTag,
                                       BaseDictionary& record) = 0;
  // MultipleTimeCell initWithSchedule: the schedule's summary row on the main screen.
  virtual CellPointer MultipleTimeCell(std::shared_ptr<Schedule> schedule) = 0;
  // The NameCell family, made with initWithSchedule(schedule, no class name, no data source).
  virtual CellPointer NameCell(Schedule& schedule) = 0;
  virtual CellPointer SceduleRepeatStringCell(Schedule& schedule) = 0;
  virtual CellPointer ScheduleNameCell(Schedule& schedule) = 0;
  // ProfileNameCell initWithProfile(profile, no class name, no data source).
  virtual CellPointer ProfileNameCell(Profile& profile) = 0;
  // TextViewCell initWithTitle(title): the calendar usage text.
  virtual CellPointer TextViewCell(const std::string& title) = 0;
};

// Until the screens set theirs, records build empty lists and keep no rows.
void SetScreenRows(std::unique_ptr<ScreenRows> rows);
ScreenRows* GetScreenRows();
