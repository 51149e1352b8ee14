#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

View::~View() {
  for (const auto& child : subviews_) {
    if (child && child->superview_ == this) {
      child->superview_ = nullptr;
    }
  }
}

void View::setCenter(Point center) {
  frame_.x = center.x - frame_.width / 2;
  frame_.y = center.y - frame_.height / 2;
}

void View::addSubview(std::shared_ptr<View> view) {
  if (!view || view.get() == this || isDescendantOf(*view)) {
    return;
  }
  // Keep the view alive while it moves from its former superview to this one.
  std::shared_ptr<View> moving = view;
  moving->removeFromSuperview();
  moving->superview_ = this;
  subviews_.push_back(std::move(moving));
}

void View::removeFromSuperview() {
  View* parent = superview_;
  if (parent == nullptr) {
    return;
  }
  superview_ = nullptr;
  auto& siblings = parent->subviews_;
  auto found = std::find_if(siblings.begin(), siblings.end(),
                            [this](const std::shared_ptr<View>& sibling) { return sibling.get() == this; });
  if (found != siblings.end()) {
    // The erase may drop the last reference to this view: nothing of it is touched afterwards.
    siblings.erase(found);
  }
}

bool View::isDescendantOf(const View& ancestor) const {
  for (const View* view = superview_; view != nullptr; view = view->superview_) {
    if (view == &ancestor) {
      return true;
    }
  }
  return false;
}

View* View::viewWithTag(int tag) {
  if (tag_ == tag) {
    return this;
  }
  for (const auto& subview : subviews_) {
    if (View* match = subview->viewWithTag(tag)) {
      return match;
    }
  }
  return nullptr;
}

}  // namespace ui
