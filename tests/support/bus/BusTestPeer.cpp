// The other process of the bus layer's tests. It writes one line per event to standard output:
//
//   observe   connects, observes system-wide notifications and prints "ready" once the
//             observation is installed, then "name NAME" for each name received
//   post NAME connects, posts the name and exits
//   power-service
//             owns the power service's name and serves its methods, printing "ready", then one
//             line per call ("Register SENDER PID", "AllowPowerChange ARGUMENT SENDER", ...);
//             its extra method Send(u message, x argument) emits a power message
//   timers    runs a repeating and a one-shot timer (the tests run it under faketime) and prints
//             "now SECONDS", then "ok", or what went wrong
#include <cstdio>
#include <string>
#include <variant>

#include "platform/Clock.h"
#include "platform/bus/BusService.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/HandsetBusProtocol.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"

namespace {

constexpr double watchdogSeconds = 60;

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int observe() {
  platform::RunLoop loop;
  platform::HandsetBus bus(loop);
  platform::SystemNotificationCenter center(bus);
  auto observation = center.observe([](const std::string& name) { say("name " + name); });
  say(observation->isActive() ? "ready" : "no bus");
  (void)loop.runFor(watchdogSeconds);
  return 0;
}

int post(const std::string& name) {
  platform::RunLoop loop;
  platform::HandsetBus bus(loop);
  platform::SystemNotificationCenter(bus).post(name);
  return bus.isConnected() ? 0 : 1;
}

std::string describe(const platform::BusValue& value) {
  return std::visit(
      [](const auto& held) {
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::string>) {
          return held;
        } else {
          return std::to_string(held);
        }
      },
      value);
}

// Prints the member, each argument, the caller and, for a registration, the caller's process.
void printCall(platform::BusMethodCall& call) {
  std::string line = call.member();
  for (const platform::BusValue& value : call.arguments()) {
    line += " " + describe(value);
  }
  line += " " + call.sender();
  if (call.member() == platform::PowerRegisterMember) {
    line += " " + std::to_string(call.senderPid().value_or(-1));
  }
  say(line);
}

int powerService() {
  platform::RunLoop loop;
  platform::HandsetBus bus(loop);
  platform::BusService service(bus, platform::PowerPath, platform::PowerInterface);
  (void)service.addMethod(platform::PowerRegisterMember, "", "", printCall);
  (void)service.addMethod(platform::PowerDeregisterMember, "", "", printCall);
  (void)service.addMethod(platform::PowerAllowPowerChangeMember, "x", "", printCall);
  (void)service.addMethod(platform::PowerSchedulePowerUpMember, "d", "", printCall);
  (void)service.addMethod("Send", "ux", "", [&service](platform::BusMethodCall& call) {
    (void)service.emitSignal(platform::PowerMessageMember, call.arguments());
  });
  (void)service.addSignal(platform::PowerMessageMember, "ux");
  if (!service.publish() || !bus.requestName(platform::PowerServiceName)) {
    say("no bus");
    return 1;
  }
  say("ready");
  (void)loop.runFor(watchdogSeconds);
  return 0;
}

// Each firing must come at or after its date on the (faked) wall clock, and all of them within
// the watchdog, which a timer armed on a clock that faketime shifts would miss.
int timers() {
  platform::RunLoop loop;
  double start = platform::now();
  say("now " + std::to_string(start));
  constexpr double tolerance = 0.002;
  std::string problem;
  int repeats = 0;
  bool hasOneShotFired = false;
  auto finishWhenDone = [&] {
    if (repeats >= 3 && hasOneShotFired) {
      loop.stop();
    }
  };
  auto repeating = loop.addRepeatingTimer(start + 0.2, 0.25, [&] {
    double due = start + 0.2 + 0.25 * repeats;
    if (platform::now() < due - tolerance) {
      problem = "repeating timer early";
    }
    ++repeats;
    finishWhenDone();
  });
  auto oneShot = loop.addOneShotTimer(start + 0.5, [&] {
    if (platform::now() < start + 0.5 - tolerance) {
      problem = "one-shot timer early";
    }
    hasOneShotFired = true;
    finishWhenDone();
  });
  if (!loop.runFor(10)) {
    problem = "timers did not fire";
  }
  say(problem.empty() ? "ok" : problem);
  return problem.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "observe") {
    return observe();
  }
  if (command == "post" && argc > 2) {
    return post(argv[2]);
  }
  if (command == "power-service") {
    return powerService();
  }
  if (command == "timers") {
    return timers();
  }
  std::fprintf(stderr, "usage: %s observe | post NAME | power-service | timers\n", argv[0]);
  return 2;
}
