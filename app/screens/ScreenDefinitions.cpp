/*
 * Builds the section lists behind the main, manual end-time, "More" and credits screens, each on
 * its first request, and keeps them in one process-wide holder so later calls return the same
 * list. The lists are built from one another through their rows: building the main list also
 * builds the manual end-time and "More" lists, and building the "More" list builds the credits.
 * Sections are put together by a helper that localizes non-empty headers and adds the rows in the
 * order given. A reset for tests empties the holder so that the next request builds each list
 * afresh.
 */
#include "app/screens/ScreenDefinitions.h"

#include <optional>

#include "app/model/Model.h"
#include "app/model/Profile.h"
#include "app/model/RecordFile.h"
#include "app/model/Schedule.h"
#include "app/screens/BaseCell.h"
#include "app/screens/FixSilentSwitch.h"
#include "app/screens/ManualTimeCell.h"
#include "app/screens/NameCell.h"
#include "app/screens/OnOffCell.h"
#include "app/screens/Section.h"
#include "app/screens/SendEmailCell.h"
#include "app/screens/StatusCell.h"
#include "app/screens/UploadLogsCell.h"
#include "platform/LocalizedStrings.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

namespace {

// One slot per screen; an empty optional means that list has not been built yet.
struct KeptLists {
  std::optional<SectionList> main;
  std::optional<SectionList> manualTimeSetter;
  std::optional<SectionList> misc;
  std::optional<SectionList> credits;
};

KeptLists& kept() {
  // Allocated once and never deleted, so the kept lists stay valid until the process ends, even
  // during static destruction.
  static auto* lists = new KeptLists;
  return *lists;
}

SectionPointer sectionOf(const std::string& header, std::vector<CellPointer> cells) {
  // An empty header stays empty instead of being looked up, and addCell drops any null row passed
  // in.
  SectionPointer section = Section::initWithHeader(header.empty() ? "" : ui::localizedString(header));
  for (CellPointer& cell : cells) {
    section->addCell(std::move(cell));
  }
  return section;
}

std::string localized(const char* key) { return ui::localizedString(key); }

std::string withLineBreaks(std::string text) {
  // Each "@@" becomes one newline, and the search resumes just past the inserted character; for
  // example, "a@@b@@c" becomes "a\nb\nc".
  for (std::size_t at = text.find("@@"); at != std::string::npos; at = text.find("@@", at + 1)) {
    text.replace(at, 2, "\n");
  }
  return text;
}

}  // namespace

SectionList& GetMainTableDataSource() {
  KeptLists& lists = kept();
  if (lists.main) {
    return *lists.main;
  }
  Model& model = Model::GetModel();
  std::vector<CellPointer> automatic = {
      OnOffCell::initWithTitle(localized("Enable"), AutomaticEnabledKey, model),
      BaseCell::initWithTitle(localized("Create New Schedule"), "ScheduleViewController", {}, true),
  };
  // The stored schedules' rows follow the two fixed rows of the automatic section, in the order
  // the schedule list gives them.
  for (const CellPointer& scheduleRow : Schedule::CellsForSchedule()) {
    automatic.push_back(scheduleRow);
  }
  // Building this list also builds the manual end-time list and the "More" list if they are not
  // kept yet.
  lists.main = SectionList{
      sectionOf("", {StatusCell::init()}),
      sectionOf("Manual Mode", {OnOffCell::initWithTitle(localized("Silent Now"), IsManualKey, model),
                                ManualTimeCell::initWithTitle(localized("Ends"), "ManualTimeSetterController",
                                                              GetManualTimeSetterDataSource(),
                                                              DateUntilManualModeIsApplicableKey, model),
                                ManualProfileCell::init()}),
      sectionOf("Automatic Mode", std::move(automatic)),
      sectionOf("", {BaseCell::initWithTitle(localized("Profiles"), "ProfileAddController",
                                             Profile::GetProfileDataSource())}),
      sectionOf("", {FixSilentSwitch::init()}),
      sectionOf("", {BaseCell::initWithTitle(localized("More"), "BaseController", GetMiscDataSource())}),
  };
  return *lists.main;
}

SectionList& GetManualTimeSetterDataSource() {
  KeptLists& lists = kept();
  if (!lists.manualTimeSetter) {
    lists.manualTimeSetter = SectionList{sectionOf(
        "", {ManualTimeCell::initWithTitle(localized("Ends"), DateUntilManualModeIsApplicableKey, Model::GetModel())})};
  }
  return *lists.manualTimeSetter;
}

SectionList& GetMiscDataSource() {
  KeptLists& lists = kept();
  if (lists.misc) {
    return *lists.misc;
  }
  lists.misc = SectionList{
      sectionOf("", {SendEmailCell::initForFaq()}),
      sectionOf("", {BaseCell::initWithTitle(localized("Credits"), "BaseController", GetCreditsDataSource())}),
      sectionOf("", {SendEmailCell::initForTwitter()}),
      sectionOf("", {SendEmailCell::initForEmail()}),
      sectionOf("", {SendEmailCell::initForDisableStatusIcon()}),
      sectionOf("", {UploadLogsCell::init()}),
  };
  return *lists.misc;
}

SectionList& GetCreditsDataSource() {
  KeptLists& lists = kept();
  if (lists.credits) {
    return *lists.credits;
  }
  // The thanks header comes first. When the credits file is missing or holds no dictionary, it is
  // the only section shown.
  lists.credits = SectionList{sectionOf("Without your help, this app would not be possible.Thank You!", {})};
  std::optional<platform::PlistValue> credits = ReadRecordFile(CreditsFilePath).dictionary;
  if (credits) {
    // Each text value of the dictionary becomes one section with a header and no rows, in the
    // dictionary's entry order.
    for (const auto& [key, value] : credits->entries()) {
      // A value that is no text has nothing to show.
      if (std::optional<std::string> text = value.asString()) {
        lists.credits->push_back(Section::initWithHeader(withLineBreaks(*text)));
      }
    }
  }
  return *lists.credits;
}

// After this, each Get call builds its list again from the current model and files.
void ResetScreenDefinitionsForTesting() { kept() = KeptLists{}; }
