#pragma once

#include <memory>

#include "platform/ui/Application.h"

namespace ui {
class Window;
}

// Builds the app's window and its first screen: the main screen at the root of a navigation
// stack. Building the main list creates the app's model, which reads the settings and the
// daemon's state and starts observing the daemon.
class HushwellAppDelegate : public ui::ApplicationDelegate {
 public:
  HushwellAppDelegate();
  ~HushwellAppDelegate() override;

  void applicationDidFinishLaunching(ui::Application& application) override;
  void applicationWillTerminate(ui::Application& application) override {}

  // The single full-screen window; it holds the navigation stack.
  std::shared_ptr<ui::Window> window;
};

// Everything the app sets up before launching: the bundle for its strings and pictures, the
// screens' classes for the records, the glyphs of the pictures. The outlets to the bus are the
// caller's (InterProcessOutlets.h).
void PrepareHushwellScreens();
