/*
 * Checks delivery order and matching on the exact name, the effect of adding and removing
 * observers while a notification is being delivered, and removal of every observer of one owner.
 */
#include "platform/ui/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

using ui::Notification;
using ui::NotificationCenter;

TEST(NotificationCenter, DeliversBeforePostReturnsInRegistrationOrder) {
  NotificationCenter center;
  std::vector<std::string> heard;
  int sender = 0;
  center.addObserver(nullptr, "appstatuschanged", [&](const Notification& n) {
    EXPECT_EQ(n.sender, &sender);
    heard.push_back("first");
  });
  center.addObserver(nullptr, "appstatuschanged", [&](const Notification&) { heard.push_back("second"); });
  // The names differ only in case, so this observer is not called.
  center.addObserver(nullptr, "AppStatusChanged", [&](const Notification&) { heard.push_back("other case"); });
  center.postNotification("appstatuschanged", &sender);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  // A name with no observers calls nothing.
  center.postNotification("nobody listens");
  EXPECT_EQ(heard.size(), 2u);
}

TEST(NotificationCenter, ChangesDuringDeliveryTakeEffectSafely) {
  NotificationCenter center;
  std::vector<std::string> heard;
  int owner = 0;
  NotificationCenter::ObserverId later = 0;
  center.addObserver(nullptr, "changed", [&](const Notification&) {
    heard.push_back("removes the next");
    center.removeObserver(later);
    // The first handler removes the second observer and adds a new one every time it runs.
    center.addObserver(nullptr, "changed", [&](const Notification&) { heard.push_back("added during"); });
  });
  later = center.addObserver(&owner, "changed", [&](const Notification&) { heard.push_back("removed"); });
  center.postNotification("changed");
  // The second observer is removed before its turn comes. The added one is missing from the list
  // fixed at the start of the post.
  EXPECT_EQ(heard, (std::vector<std::string>{"removes the next"}));
  center.postNotification("changed");
  // The second post calls the first handler and the observer added during the first post; the one
  // added now waits for a later post.
  EXPECT_EQ(heard, (std::vector<std::string>{"removes the next", "removes the next", "added during"}));
}

TEST(NotificationCenter, RemovingAnOwnerDropsAllItsObservers) {
  NotificationCenter center;
  int owner = 0;
  int calls = 0;
  center.addObserver(&owner, "a", [&](const Notification&) { ++calls; });
  center.addObserver(&owner, "b", [&](const Notification&) { ++calls; });
  center.addObserver(nullptr, "a", [&](const Notification&) { calls += 10; });
  center.removeObserver(static_cast<const void*>(&owner));
  center.postNotification("a");
  center.postNotification("b");
  // Both observers owned by owner are gone; only the nullptr-owned one adds 10.
  EXPECT_EQ(calls, 10);
}

}  // namespace
