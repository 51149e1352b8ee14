#include "app/screens/ScreenClasses.h"

#include <map>

#include "app/model/Profile.h"
#include "app/screens/BaseController.h"
#include "app/screens/ManualTimeSetterController.h"
#include "app/screens/ProfileAddController.h"
#include "app/screens/ProfileViewController.h"
#include "app/screens/ScheduleTimeViewController.h"
#include "app/screens/ScheduleViewController.h"

namespace {

struct Registry {
  std::map<std::string, ScreenClass, std::less<>> classes;
  ScheduleEditorMaker scheduleEditor;
  ProfileEditorMaker profileEditor;
};

// The screen classes made from a list of sections and a title, and plainly.
template <typename Screen>
ScreenClass screenClass() {
  return {
      [](const SectionList& dataSource, const std::string& title) {
        return std::make_shared<Screen>(dataSource, title);
      },
      [] { return std::make_shared<Screen>(); },
  };
}

// The profile's editor holds the profile: a stored one through the list that keeps it.
std::shared_ptr<Profile> heldProfile(Profile& profile) {
  for (const std::shared_ptr<Profile>& stored : Profile::GetProfileArray()) {
    if (stored.get() == &profile) {
      return stored;
    }
  }
  // Not in the list (the default profile): it lives as long as the app, so a plain reference serves.
  return std::shared_ptr<Profile>(std::shared_ptr<Profile>(), &profile);
}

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
  RegisterScreenClass("BaseController", screenClass<BaseController>());
  RegisterScreenClass("ManualTimeSetterController", screenClass<ManualTimeSetterController>());
  RegisterScreenClass("ProfileAddController", screenClass<ProfileAddController>());
  RegisterScreenClass("ScheduleTimeViewController", screenClass<ScheduleTimeViewController>());
  // The editors of one schedule and of one profile are made from their record: by name alone
  // there is nothing to edit, so those names open nothing.
  RegisterScheduleEditor([](std::shared_ptr<Schedule> schedule) -> std::shared_ptr<ui::ViewController> {
    return schedule ? std::make_shared<ScheduleViewController>(std::move(schedule)) : nullptr;
  });
  RegisterProfileEditor([](Profile& profile) -> std::shared_ptr<ui::ViewController> {
    return std::make_shared<ProfileViewController>(heldProfile(profile));
  });
}
