#include "platform/ui/Application.h"

#include "platform/CommandRunner.h"

namespace ui {
namespace {

Application*& currentApplication() {
  static Application* application = nullptr;
  return application;
}

// The opener may print, or start a program that asks for input: detached, neither reaches the
// screen or the keys the front end owns.
bool runOpener(const std::string& url) {
  auto status = platform::runDetachedCommand({"xdg-open", url});
  return status && *status == 0;
}

}  // namespace

Application::Application(std::unique_ptr<ApplicationDelegate> delegate)
    : delegate_(std::move(delegate)), urlOpener_(runOpener), previous_(currentApplication()) {
  currentApplication() = this;
}

Application::~Application() {
  if (currentApplication() == this) {
    currentApplication() = previous_;
  }
}

Application* Application::sharedApplication() { return currentApplication(); }

void Application::finishLaunching() {
  if (hasLaunched_) {
    return;
  }
  hasLaunched_ = true;
  if (delegate_) {
    delegate_->applicationDidFinishLaunching(*this);
  }
}

void Application::terminate() {
  if (hasTerminated_) {
    return;
  }
  hasTerminated_ = true;
  if (delegate_) {
    delegate_->applicationWillTerminate(*this);
  }
}

bool Application::openURL(const std::string& url) {
  // An address that starts like an option would be taken for one by the opener.
  if (url.empty() || url.front() == '-' || !urlOpener_) {
    return false;
  }
  needsFullRepaint_ = true;
  return urlOpener_(url);
}

void Application::displayNow() {
  if (displayHandler_) {
    auto handler = displayHandler_;
    handler();
  }
}

bool Application::takeNeedsFullRepaint() {
  bool needs = needsFullRepaint_;
  needsFullRepaint_ = false;
  return needs;
}

}  // namespace ui
