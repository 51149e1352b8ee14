/*
 * Supplies the screens' concrete section and row classes behind the ScreenRows interface, so code
 * that builds lists can ask for rows without including any screen header. Each override forwards
 * its arguments to the matching class's static init function and returns the new row as a
 * CellPointer. The class sits in an anonymous namespace, so InstallScreenRows, which hands one
 * instance to SetScreenRows, is the only way to reach it.
 */
#include "app/screens/AppScreenRows.h"

#include <memory>

#include "app/model/Profile.h"
#include "app/model/Schedule.h"
#include "app/screens/BaseCell.h"
#include "app/screens/CheckmarkCell.h"
#include "app/screens/MultipleTimeCell.h"
#include "app/screens/NameCell.h"
#include "app/screens/OnOffCell.h"
#include "app/screens/ScheduleTimeCell.h"
#include "app/screens/Section.h"
#include "app/screens/TextViewCell.h"

namespace {

class AppScreenRows : public ScreenRows {
 public:
  SectionPointer initWithHeader(const std::string& header) override { return Section::initWithHeader(header); }
  void addCell(Section& section, CellPointer cell) override { section.addCell(std::move(cell)); }
  void removeCell(Section& section, const CellPointer& cell) override { section.removeCell(cell); }

  // A row built this way opens the profile's editor when selected (BaseCell::cellSelected), not a
  // screen looked up by name.
  CellPointer ProfileCell(const std::string& title, Profile& profile) override {
    return BaseCell::initWithTitle(title, profile);
  }
  CellPointer OnOffCell(const std::string& title, const std::string& boolTag, BaseDictionary& record) override {
    // The leading :: names the cell class itself rather than this method of the same name.
    return ::OnOffCell::initWithTitle(title, boolTag, record);
  }
  CellPointer CheckmarkCell(const std::string& title, const std::string& boolTag, BaseDictionary& record) override {
    return ::CheckmarkCell::initWithTitle(title, boolTag, record);
  }
  CellPointer ScheduleTimeCell(const std::string& title, const std::optional<std::string>& nextControllerName,
                               SectionList nextDataSource, const std::string& intTag, BaseDictionary& record) override {
    return ::ScheduleTimeCell::initWithTitle(title, nextControllerName, std::move(nextDataSource), intTag, record);
  }
  CellPointer MultipleTimeCell(std::shared_ptr<Schedule> schedule) override {
    return ::MultipleTimeCell::initWithSchedule(std::move(schedule));
  }

  // These rows get no next screen class and an empty next list, so BaseCell's default selection
  // path opens nothing for them.
  CellPointer NameCell(Schedule& schedule) override { return ::NameCell::initWithSchedule(schedule, std::nullopt, {}); }
  CellPointer SceduleRepeatStringCell(Schedule& schedule) override {
    return ::SceduleRepeatStringCell::initWithSchedule(schedule, std::nullopt, {});
  }
  CellPointer ScheduleNameCell(Schedule& schedule) override {
    return ::ScheduleNameCell::initWithSchedule(schedule, std::nullopt, {});
  }
  CellPointer ProfileNameCell(Profile& profile) override {
    return ::ProfileNameCell::initWithProfile(profile, std::nullopt, {});
  }
  CellPointer TextViewCell(const std::string& title) override { return ::TextViewCell::initWithTitle(title); }
};

}  // namespace

// Ownership of the new object passes to SetScreenRows through the unique_ptr.
void InstallScreenRows() { SetScreenRows(std::make_unique<AppScreenRows>()); }
