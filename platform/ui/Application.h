#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

class Application;

// The application's own code: it builds the window and the first screen when launched.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual void applicationDidFinishLaunching(Application& application) = 0;
  virtual void applicationWillTerminate(Application& application) {}
};

// The running application: its delegate, and opening addresses in other programs. There is one
// at a time; a front end makes it, launches it and terminates it (see TerminalApplication.h).
class Application {
 public:
  using UrlOpener = std::function<bool(const std::string& url)>;

  explicit Application(std::unique_ptr<ApplicationDelegate> delegate);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application made last and not yet destroyed; nullptr when there is none.
  static Application* sharedApplication();
  ApplicationDelegate* delegate() const { return delegate_.get(); }

  // Tell the delegate, once each.
  void finishLaunching();
  void terminate();

  // Opens the address with "xdg-open URL" (an argument vector, resolved under the handset root),
  // detached from the terminal: no input, its output to the system log. True when the opener ran
  // and ended with status 0. What it starts may still take over the terminal for a while, so a
  // front end repaints everything after an address was opened (takeNeedsFullRepaint).
  bool openURL(const std::string& url);
  // Replaces the way addresses are opened (tests).
  void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
  bool takeNeedsFullRepaint();

  // Shows the screens as they are now, before the current event is over (for a spinner that
  // starts ahead of work that blocks). The front end provides how.
  void displayNow();
  void setDisplayHandler(std::function<void()> handler) { displayHandler_ = std::move(handler); }

 private:
  std::unique_ptr<ApplicationDelegate> delegate_;
  UrlOpener urlOpener_;
  std::function<void()> displayHandler_;
  Application* previous_ = nullptr;
  bool hasLaunched_ = false;
  bool hasTerminated_ = false;
  bool needsFullRepaint_ = false;
};

}  // namespace ui
