/*
 * Builds the app's window with the main screen at the root of a navigation stack, and prepares the
 * screens before launch. PrepareHushwellScreens sets the bundle path, the row and screen classes,
 * and the schedule glyphs that the lists and screens later use, so it belongs before launching.
 */
#include "app/screens/HushwellAppDelegate.h"

#include "app/screens/AppScreenRows.h"
#include "app/screens/MainTableController.h"
#include "app/screens/MultipleTimeCell.h"
#include "app/screens/ScreenClasses.h"
#include "app/screens/ScreenDefinitions.h"
#include "platform/HandsetRoot.h"
#include "platform/LocalizedStrings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/Paths.h"

HushwellAppDelegate::HushwellAppDelegate() = default;

HushwellAppDelegate::~HushwellAppDelegate() = default;

void HushwellAppDelegate::applicationDidFinishLaunching(ui::Application&) {
  window = std::make_shared<ui::Window>(ui::Screen::bounds());
  // The main screen's list comes from GetMainTableDataSource, and the navigation controller is
  // rooted at that screen.
  auto mainScreen = std::make_shared<MainTableController>(GetMainTableDataSource());
  window->setRootViewController(std::make_shared<ui::NavigationController>(mainScreen));
  window->makeKeyAndVisible();
}

void PrepareHushwellScreens() {
  ui::setMainBundlePath(platform::handsetPath(AppBundlePath));
  InstallScreenRows();
  RegisterScreenClasses();
  InstallScheduleGlyphs();
}
