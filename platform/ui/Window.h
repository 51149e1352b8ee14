#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class AlertView;
class ViewController;

// The full-screen window. The key window is the one the front ends show and the one alerts
// appear on; there is at most one.
class Window : public View {
 public:
  explicit Window(Rect frame = Screen::bounds()) : View(frame) {}
  ~Window() override;

  // The screen the window shows, usually a navigation controller.
  void setRootViewController(std::shared_ptr<ViewController> controller);
  ViewController* rootViewController() const { return rootViewController_.get(); }

  // Becomes the key window and shows the root screen (it loads and is told it will appear).
  void makeKeyAndVisible();
  bool isKeyWindow() const { return keyWindow() == this; }
  static Window* keyWindow();

  // Alerts on this window, the topmost last.
  AlertView* visibleAlert() const;
  void presentAlert(std::shared_ptr<AlertView> alert);
  void dismissAlert(const AlertView& alert);
  bool isPresenting(const AlertView& alert) const;

 private:
  std::shared_ptr<ViewController> rootViewController_;
  std::vector<std::shared_ptr<AlertView>> alerts_;
  bool isVisible_ = false;
};

}  // namespace ui
