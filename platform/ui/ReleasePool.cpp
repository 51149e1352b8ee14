#include "platform/ui/ReleasePool.h"

#include <vector>

namespace ui {
namespace {

std::vector<std::shared_ptr<void>>& pool() {
  static std::vector<std::shared_ptr<void>> objects;
  return objects;
}

}  // namespace

void autorelease(std::shared_ptr<void> object) {
  if (object) {
    pool().push_back(std::move(object));
  }
}

void drainAutoreleasePool() {
  // Letting go of one object may autorelease others (a screen that pops its own child).
  while (!pool().empty()) {
    std::vector<std::shared_ptr<void>> draining;
    draining.swap(pool());
    draining.clear();
  }
}

}  // namespace ui
