#pragma once

#include <functional>

#include "platform/ui/View.h"

namespace ui {

// An on/off switch. A flip by the person (toggle) tells onValueChanged with the new state;
// setOn from code tells nobody.
class Switch : public View {
 public:
  Switch() = default;
  explicit Switch(Rect frame) : View(frame) {}

  bool isOn() const { return isOn_; }
  void setOn(bool on, Animated animated = Animated::No) { isOn_ = on; }

  // The person flips the switch.
  void toggle();

  std::function<void(Switch&)> onValueChanged;

 private:
  bool isOn_ = false;
};

}  // namespace ui
