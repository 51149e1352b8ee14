#pragma once

#include <functional>
#include <string>

// What the daemon tells other processes: system-wide notifications, and the system's preference
// change notices. The daemon connects both to the handset bus at start; tests record them.
struct DaemonOutlets {
  std::function<void(const std::string& name)> post;
  std::function<void(const std::string& domain, const std::string& key)> preferencesChanged;
};

// Replaces the outlets; until the first call, posts and notices go nowhere.
void SetDaemonOutlets(DaemonOutlets outlets);

// Posts a system-wide notification. Posting never fails from the poster's point of view.
void PostNotification(const std::string& name);

// Tells the system that a key of a preference domain changed.
void SendAppPreferencesChanged(const std::string& domain, const std::string& key);
