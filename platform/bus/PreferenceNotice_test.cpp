/*
 * Checks that preference notices travel from one bus connection to another on the same loop. They
 * should reach both a PreferenceNotice observer and a raw observer that matches on the path alone.
 */
#include "platform/bus/PreferenceNotice.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "platform/bus/RunLoop.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestLoop.h"

namespace {

using platform::HandsetBus;
using platform::PreferenceNotice;
using platform::RunLoop;

using Notice = std::pair<std::string, std::string>;

TEST(PreferenceNotice, ReachesObserversAsChangedSignal) {
  platform::TestBus testBus;
  ASSERT_TRUE(testBus.isRunning());
  RunLoop loop;
  HandsetBus daemon(loop), system(loop);
  std::vector<Notice> noticed;
  // The PreferenceNotice here is a temporary, and the expectations below rely on the returned
  // subscription outliving it.
  auto observation = PreferenceNotice(system).observe(
      [&noticed](const std::string& domain, const std::string& key) { noticed.emplace_back(domain, key); });
  // What an outside tool sees on the bus.
  std::vector<platform::BusSignal> signals;
  platform::SignalRule rule{.path = platform::PreferencesPath};
  // This observer matches on the path only, so it also sees the malformed one-string signal and
  // counts three where the notice observer counts two.
  auto raw = system.observeSignals(rule, [&signals](const platform::BusSignal& signal) { signals.push_back(signal); });

  PreferenceNotice(daemon).post("com.apple.springboard", "ringtone");
  ASSERT_TRUE(daemon.emitSignal(platform::PreferencesPath, platform::PreferencesInterface,
                                platform::PreferencesChangedMember, {std::string("only a domain")}));
  PreferenceNotice(daemon).post("com.apple.mobilephone", "vibrate");
  // The order in noticed shows that the one-string signal between the two posts was dropped rather
  // than mistaken for either notice.
  ASSERT_TRUE(platform::runUntil(loop, [&] { return noticed.size() == 2 && signals.size() == 3; }));
  EXPECT_EQ(noticed,
            (std::vector<Notice>{{"com.apple.springboard", "ringtone"}, {"com.apple.mobilephone", "vibrate"}}));
  EXPECT_EQ(signals[0].interface, "net.hushwell.handset.Preferences");
  EXPECT_EQ(signals[0].member, "Changed");
  EXPECT_EQ(signals[0].signature, "ss");
  // The sender check shows the signal left through the daemon's connection, not the observing one.
  EXPECT_EQ(signals[0].sender, daemon.uniqueName());
}

}  // namespace
