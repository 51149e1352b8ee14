#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {

// A rectangle of the screen with subviews. Views are shared: a view is held by its superview and
// by whoever keeps a handle on it (a row keeps the cell it last drew into), so every view is made
// with std::make_shared.
class View : public std::enable_shared_from_this<View> {
 public:
  View() = default;
  explicit View(Rect frame) : frame_(frame) {}
  // Children that live on (held elsewhere) no longer point back to a view that is gone.
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  const Rect& frame() const { return frame_; }
  void setFrame(Rect frame) { frame_ = frame; }
  void setCenter(Point center);

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color) { backgroundColor_ = color; }
  double alpha() const { return alpha_; }
  void setAlpha(double alpha) { alpha_ = alpha; }
  bool isOpaque() const { return isOpaque_; }
  void setOpaque(bool opaque) { isOpaque_ = opaque; }
  bool isHidden() const { return isHidden_; }
  void setHidden(bool hidden) { isHidden_ = hidden; }

  // Appends the view on top of the others, taking it from its former superview. Adding nothing,
  // the view itself or one of its ancestors is ignored.
  void addSubview(std::shared_ptr<View> view);
  void removeFromSuperview();
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  View* superview() const { return superview_; }
  bool isDescendantOf(const View& ancestor) const;

  // This view when it carries the tag, else the first descendant that does (depth first, in the
  // order the subviews were added); nullptr when none does.
  View* viewWithTag(int tag);
  template <typename T>
  T* viewWithTag(int tag) {
    return dynamic_cast<T*>(viewWithTag(tag));
  }

  // The first visible view of type T in this tree, this view included (depth first).
  template <typename T>
  T* firstVisible() {
    if (isHidden_) {
      return nullptr;
    }
    if (auto* match = dynamic_cast<T*>(this)) {
      return match;
    }
    for (const auto& subview : subviews_) {
      if (T* match = subview->firstVisible<T>()) {
        return match;
      }
    }
    return nullptr;
  }

 private:
  Rect frame_;
  int tag_ = 0;
  Color backgroundColor_ = Color::Default;
  double alpha_ = 1;
  bool isOpaque_ = true;
  bool isHidden_ = false;
  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
};

}  // namespace ui
