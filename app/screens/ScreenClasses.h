#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/model/ScreenRows.h"

namespace ui {
class ViewController;
}

class Profile;
class Schedule;

// The registry of screen classes: rows name the screen they open by class name, and the app
// makes it here. Each class registers how it is made with a list of sections and a title
// (selection), and plainly (accessory taps). The editors of one schedule and of one profile are
// made from their record instead.
struct ScreenClass {
  std::function<std::shared_ptr<ui::ViewController>(const SectionList& dataSource, const std::string& title)>
      initWithDataSource;
  std::function<std::shared_ptr<ui::ViewController>()> init;
};

using ScheduleEditorMaker = std::function<std::shared_ptr<ui::ViewController>(std::shared_ptr<Schedule> schedule)>;
using ProfileEditorMaker = std::function<std::shared_ptr<ui::ViewController>(Profile& profile)>;

// A later registration of a name replaces the earlier one.
void RegisterScreenClass(const std::string& className, ScreenClass screenClass);
void RegisterScheduleEditor(ScheduleEditorMaker maker);
void RegisterProfileEditor(ProfileEditorMaker maker);

// Null when the class is not registered (or cannot be made that way): the row then opens nothing.
std::shared_ptr<ui::ViewController> NewScreenWithDataSource(const std::string& className, const SectionList& dataSource,
                                                            const std::string& title);
std::shared_ptr<ui::ViewController> NewScreen(const std::string& className);
// The "ScheduleViewController" and "ProfileViewController" of one record; null while none is registered.
std::shared_ptr<ui::ViewController> NewScheduleEditor(std::shared_ptr<Schedule> schedule);
std::shared_ptr<ui::ViewController> NewProfileEditor(Profile& profile);

// Registers every screen class of the app. Idempotent.
void RegisterScreenClasses();
