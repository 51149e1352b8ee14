#include "platform/ui/Switch.h"

namespace ui {

void Switch::toggle() {
  isOn_ = !isOn_;
  if (onValueChanged) {
    // The handler may drop the last outside reference to this switch (a reload makes new cells).
    auto keepAlive = weak_from_this().lock();
    // A copy: redrawing in the handler may give the switch a new handler while this one runs.
    auto handler = onValueChanged;
    handler(*this);
  }
}

}  // namespace ui
