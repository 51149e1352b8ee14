/*
 * Forwards notifications and preference-change notices to callbacks held in one process-wide
 * DaemonOutlets that is never destroyed. An unset callback makes the call do nothing.
 */
#include "daemon/runtime/DaemonOutlets.h"

namespace {

DaemonOutlets& outlets() {
  static DaemonOutlets* current = new DaemonOutlets;
  return *current;
}

}  // namespace

void SetDaemonOutlets(DaemonOutlets replacement) { outlets() = std::move(replacement); }

void PostNotification(const std::string& name) {
  if (outlets().post) {
    outlets().post(name);
  }
}

void SendAppPreferencesChanged(const std::string& domain, const std::string& key) {
  if (outlets().preferencesChanged) {
    outlets().preferencesChanged(domain, key);
  }
}
