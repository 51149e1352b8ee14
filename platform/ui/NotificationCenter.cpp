/*
 * Keeps observers in a vector in registration order, with ids that only ever increase. Posting
 * first collects the id and a handler copy of every observer whose name matches. It then calls
 * each one whose id is still registered. defaultCenter gives one shared static instance.
 */
#include "platform/ui/NotificationCenter.h"

#include <algorithm>

namespace ui {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const void* owner, std::string name, Handler handler) {
  // Ids start at 1 and are never reused, so a stale id cannot remove an observer added later.
  ObserverId id = nextId_++;
  observers_.push_back({id, owner, std::move(name), std::move(handler)});
  return id;
}

void NotificationCenter::removeObserver(ObserverId id) {
  std::erase_if(observers_, [id](const Observer& observer) { return observer.id == id; });
}

void NotificationCenter::removeObserver(const void* owner) {
  // A nullptr owner removes every observer registered with nullptr.
  std::erase_if(observers_, [owner](const Observer& observer) { return observer.owner == owner; });
}

bool NotificationCenter::isRegistered(ObserverId id) const {
  return std::any_of(observers_.begin(), observers_.end(),
                     [id](const Observer& observer) { return observer.id == id; });
}

void NotificationCenter::postNotification(const std::string& name, const void* sender) {
  // The observers to call are fixed first; handlers may register and remove observers.
  std::vector<std::pair<ObserverId, Handler>> matching;
  for (const Observer& observer : observers_) {
    if (observer.name == name) {
      // The handler is copied, so an erase from observers_ during delivery does not destroy the
      // function being run.
      matching.emplace_back(observer.id, observer.handler);
    }
  }
  Notification notification{name, sender};
  for (const auto& [id, handler] : matching) {
    // Rechecked just before each call, so an observer removed by an earlier handler in this post
    // is skipped.
    if (isRegistered(id) && handler) {
      handler(notification);
    }
  }
}

}  // namespace ui
