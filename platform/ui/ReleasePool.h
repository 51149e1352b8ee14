#pragma once

#include <memory>

namespace ui {

// Objects that must outlive the event being handled. A screen popped from the navigation stack
// from inside one of its own callbacks (a "Done" button that saves and goes back) is still
// running; it is kept here and let go once the event is over, when the front end drains the pool.
void autorelease(std::shared_ptr<void> object);
void drainAutoreleasePool();

}  // namespace ui
