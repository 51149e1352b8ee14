#include "app/screens/ScreenClasses.h"

#include <map>

#include "app/screens/BaseController.h"

namespace {

struct Registry {
  std::map<std::string, ScreenClass, std::less<>> classes;
  ScheduleEditorMaker scheduleEditor;
  ProfileEditorMaker profileEditor;
};

Registry& registry() {
  static auto* current = new Registry;
  return *current;
}

}  // namespace

void RegisterScreenClass(const std::string& className, ScreenClass screenClass) {
  registry().classes[className] = std::move(screenClass);
}

void RegisterScheduleEditor(ScheduleEditorMaker maker) { registry().scheduleEditor = std::move(maker); }

void RegisterProfileEditor(ProfileEditorMaker maker) { registry().profileEditor = std::move(maker); }

std::shared_ptr<ui::ViewController> NewScreenWithDataSource(const std::string& className, const SectionList& dataSource,
                                                            const std::string& title) {
  auto found = registry().classes.find(className);
  if (found == registry().classes.end() || !found->second.initWithDataSource) {
    return nullptr;
  }
  return found->second.initWithDataSource(dataSource, title);
}

std::shared_ptr<ui::ViewController> NewScreen(const std::string& className) {
  auto found = registry().classes.find(className);
  if (found == registry().classes.end() || !found->second.init) {
    return nullptr;
  }
  return found->second.init();
}

std::shared_ptr<ui::ViewController> NewScheduleEditor(std::shared_ptr<Schedule> schedule) {
  return registry().scheduleEditor ? registry().scheduleEditor(std::move(schedule)) : nullptr;
}

std::shared_ptr<ui::ViewController> NewProfileEditor(Profile& profile) {
  return registry().profileEditor ? registry().profileEditor(profile) : nullptr;
}

void RegisterScreenClasses() {
  RegisterScreenClass("BaseController", {
                                            [](const SectionList& dataSource, const std::string& title) {
                                              return std::make_shared<BaseController>(dataSource, title);
                                            },
                                            [] { return std::make_shared<BaseController>(); },
                                        });
  // FIXME: "ManualTimeSetterController", "ProfileAddController", "ScheduleTimeViewController",
  // "ScheduleViewController" and "ProfileViewController", and the two record editors, are
  // registered here once they exist; until then the rows that name them open nothing.
}
