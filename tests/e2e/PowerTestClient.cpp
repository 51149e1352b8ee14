// A client of the handset's power service for the end-to-end tests, run as a process of its own
// so that a sleeping handset can stop it. It writes one line per event to standard output:
//
//   handset_power_test_client acknowledge|ignore [POWER_UP_IN_SECONDS]
//
//   "registered"                       once registered with the power service
//   "message 0xHEX ARGUMENT at SECONDS" for each power message, with the time it arrived
//   "power-up SECONDS"                 the power-up it asked for on will-sleep, when given
//   "acknowledging ARGUMENT"           as it acknowledges (in acknowledge mode): written first,
//                                      since the handset may stop it the moment the answer lands
//   "acknowledgement refused"          when the power service did not take the answer
//
// It ends on SIGTERM, or after a watchdog of two minutes.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Clock.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "platform/bus/PowerClient.h"
#include "platform/bus/RunLoop.h"

namespace {

constexpr double WatchdogSeconds = 120;

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: handset_power_test_client acknowledge|ignore [POWER_UP_IN_SECONDS]\n");
    return 2;
  }
  bool acknowledges = std::string(argv[1]) == "acknowledge";
  double powerUpIn = argc > 2 ? std::atof(argv[2]) : 0;
  platform::RunLoop loop;
  platform::HandsetBus bus(loop);
  platform::PowerClient power(bus);
  auto onMessage = [&](uint32_t message, int64_t argument) {
    char text[96];
    std::snprintf(text, sizeof text, "message 0x%X %lld at %.3f", message, static_cast<long long>(argument),
                  platform::now());
    say(text);
    if (message == platform::kIOMessageSystemWillSleep && powerUpIn > 0) {
      double date = platform::now() + powerUpIn;
      say(power.schedulePowerUp(date) ? "power-up " + std::to_string(date) : "power-up refused");
    }
    bool needsAnswer = message == platform::kIOMessageSystemWillSleep || message == platform::kIOMessageCanSystemSleep;
    if (needsAnswer && acknowledges) {
      say("acknowledging " + std::to_string(argument));
      if (!power.allowPowerChange(argument)) {
        say("acknowledgement refused");
      }
    }
  };
  if (!power.registerForMessages(onMessage)) {
    say("not registered");
    return 1;
  }
  say("registered");
  auto ending = loop.watchSignal(SIGTERM, [&] { loop.stop(); });
  (void)loop.runFor(WatchdogSeconds);
  return 0;
}
