#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {

// An in-process notification: a name and the object that posted it (not owned; may be null).
struct Notification {
  std::string name;
  const void* sender = nullptr;
};

// The in-process notification centre. Posting calls every observer of the name at once, in the
// order they registered, before post returns. Names compare exactly.
class NotificationCenter {
 public:
  using ObserverId = std::uint64_t;
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // Registers a handler for a name; owner (not owned) lets removeObserver(owner) drop every
  // handler of one object at once.
  ObserverId addObserver(const void* owner, std::string name, Handler handler);
  void removeObserver(ObserverId id);
  void removeObserver(const void* owner);

  // An observer added while a notification is delivered hears the next one; one removed while
  // it is delivered is not called any more.
  void postNotification(const std::string& name, const void* sender = nullptr);

 private:
  struct Observer {
    ObserverId id;
    const void* owner;
    std::string name;
    Handler handler;
  };

  bool isRegistered(ObserverId id) const;

  std::vector<Observer> observers_;
  ObserverId nextId_ = 1;
};

}  // namespace ui
