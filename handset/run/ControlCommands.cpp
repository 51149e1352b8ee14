/*
 * Implements the ringer, post, sleep and wake subcommands. Each one checks its arguments, finds
 * the running handset with findRunningHandset, and then acts through a fresh bus session. Ringer
 * writes the hardware state file before posting the ringer notification. Post only posts. Sleep
 * and wake call the simulator's control object, and sleep also runs the loop until the simulator's
 * sleep-finished signal arrives. Usage errors exit with 2, other failures with 1 through report,
 * and success with 0; sleep also exits with 1 when the handset reports it did not go to sleep.
 */
#include "handset/run/ControlCommands.h"

#include <iostream>
#include <optional>

#include "handset/run/RunningHandset.h"
#include "handset/run/SimulatorControl.h"
#include "handset/run/TextChecks.h"
#include "platform/HandsetRoot.h"
#include "platform/Hardware.h"
#include "platform/PlistFile.h"
#include "platform/bus/HandsetBus.h"
#include "platform/bus/RunLoop.h"
#include "platform/bus/SystemNotificationCenter.h"
#include "shared/Notifications.h"

namespace handset {
namespace {

// The bus address of the simulator's control object: the sleep and wake calls go to it, and the
// sleep-finished signal rule matches it.
const platform::BusObject simulator{SimulatorServiceName, SimulatorPath, SimulatorInterface};
// Beyond the handset's own acknowledgement timeout, the time its reply may take.
constexpr double SleepReplyMargin = 15;

// Writes one line on standard error, prefixed with the subcommand, and hands back the status so
// callers can return report(...) directly: 1 by default, 2 for usage errors.
int report(const std::string& command, const std::string& message, int status = 1) {
  std::cerr << "handset " << command << ": " << message << "\n";
  return status;
}

// A connection to the running handset's bus, or none when the bus does not answer.
struct BusSession {
  // Declared before the bus, so the loop is built first and destroyed last, since the bus is built
  // on it.
  platform::RunLoop loop;
  platform::HandsetBus bus{loop};
};

// Gives false without posting when the connection failed, so callers can tell a bus that did not
// answer from a notice that was sent.
bool postOn(platform::HandsetBus& bus, const std::string& name) {
  if (!bus.isConnected()) {
    return false;
  }
  platform::SystemNotificationCenter(bus).post(name);
  return true;
}

// Reads the existing hardware dictionary (an empty one when it cannot be read, and never through a
// link), sets only RingerState, and writes the whole dictionary back atomically so other keys
// survive.
bool writeRingerState(bool isOn) {
  std::string path = platform::handsetPath(platform::HardwareStateFilePath);
  platform::PlistValue hardware =
      platform::readPlistDictionary(path, platform::LinkPolicy::Refuse).value_or(platform::PlistValue::dictionary());
  hardware.set("RingerState", isOn);
  return platform::writePlistAtomically(path, hardware);
}

// Calls a method of the simulator's control object: whether it acted, and its text.
std::optional<std::pair<bool, std::string>> callSimulator(platform::HandsetBus& bus, const std::string& member) {
  // The reply must be exactly two values, a bool then a string; no reply, or any other shape, is
  // treated as no answer.
  auto reply = bus.callMethod(simulator, member);
  if (!reply || reply->size() != 2 || !std::holds_alternative<bool>((*reply)[0]) ||
      !std::holds_alternative<std::string>((*reply)[1])) {
    return std::nullopt;
  }
  return std::make_pair(std::get<bool>((*reply)[0]), std::get<std::string>((*reply)[1]));
}

}  // namespace

int ringerCommand(const std::vector<std::string>& arguments) {
  constexpr const char* Usage = "handset ringer on|off DIR";
  // Accepts on or off followed by at most one DIR; anything else is a usage error with status 2.
  if (arguments.empty() || (arguments[0] != "on" && arguments[0] != "off") || arguments.size() > 2) {
    return report("ringer", std::string("usage: ") + Usage, 2);
  }
  std::string failure;
  // Index 1, because the optional directory comes after on|off.
  auto handset = findRunningHandset(arguments, 1, Usage, failure);
  if (!handset) {
    return report("ringer", failure);
  }
  bool isOn = arguments[0] == "on";
  // The switch is moved first, then the system tells whoever listens.
  if (!writeRingerState(isOn)) {
    return report("ringer", "could not write " + platform::handsetPath(platform::HardwareStateFilePath));
  }
  BusSession session;
  // On this failure the switch has already moved in the file, so the message says the ringer is
  // set but was not announced.
  if (!postOn(session.bus, RingerStateNotification)) {
    return report("ringer", "the ringer is " + arguments[0] + ", but the handset bus did not answer");
  }
  std::cout << "handset ringer: the ringer switch is " << (isOn ? "on (ring)" : "off (silent)") << "\n";
  return 0;
}

int postCommand(const std::vector<std::string>& arguments) {
  constexpr const char* Usage = "handset post NAME DIR";
  if (arguments.empty() || arguments.size() > 2) {
    return report("post", std::string("usage: ") + Usage, 2);
  }
  // Checked before the handset is looked up, so a bad name is a usage error (2) even when no
  // handset is running.
  if (!isNotificationName(arguments[0])) {
    return report("post", "a notification name is 1 to 255 printable characters of UTF-8", 2);
  }
  std::string failure;
  auto handset = findRunningHandset(arguments, 1, Usage, failure);
  if (!handset) {
    return report("post", failure);
  }
  BusSession session;
  if (!postOn(session.bus, arguments[0])) {
    return report("post", "the handset bus did not answer");
  }
  std::cout << "handset post: posted " << arguments[0] << "\n";
  return 0;
}

int sleepCommand(const std::vector<std::string>& arguments) {
  constexpr const char* Usage = "handset sleep DIR";
  if (arguments.size() > 1) {
    return report("sleep", std::string("too many arguments; usage: ") + Usage, 2);
  }
  std::string failure;
  // Index 0, because sleep takes only an optional DIR.
  auto handset = findRunningHandset(arguments, 0, Usage, failure);
  if (!handset) {
    return report("sleep", failure);
  }
  BusSession session;
  std::optional<std::pair<bool, std::string>> finished;
  // Observed before asking, so the end of a quick sleep is not missed.
  platform::SignalRule rule{.sender = SimulatorServiceName,
                            .path = SimulatorPath,
                            .interface = SimulatorInterface,
                            .member = SimulatorSleepFinishedMember};
  // The rule names the simulator's well-known name, which the bus library cannot check by itself:
  // only the name's present owner is believed.
  auto subscription = session.bus.observeSignals(rule, [&](const platform::BusSignal& signal) {
    // Besides the owner check, the signature must be exactly bool then string, because std::get
    // would throw on any other type.
    if (signal.signature == "bs" && session.bus.nameOwner(SimulatorServiceName) == signal.sender) {
      finished = std::make_pair(std::get<bool>(signal.values[0]), std::get<std::string>(signal.values[1]));
      // Stopping the loop ends runFor early, so the command returns as soon as the outcome arrives
      // instead of waiting out the whole timeout.
      session.loop.stop();
    }
  });
  // This reply only says whether the sleep began; the outcome comes later, as the signal observed
  // above.
  auto answer = callSimulator(session.bus, SimulatorSleepMember);
  if (!answer) {
    return report("sleep", "the handset did not answer");
  }
  if (!answer->first) {
    return report("sleep", answer->second);
  }
  std::cout << "handset sleep: going to sleep; waiting for the clients' acknowledgements\n" << std::flush;
  (void)session.loop.runFor(handset->state.sleepTimeout + SleepReplyMargin);
  // finished stays empty when runFor uses up sleepTimeout plus SleepReplyMargin without the
  // signal, for example 30 + 15 = 45 s with a 30 s sleep timeout.
  if (!finished) {
    return report("sleep", "the handset did not say whether it sleeps");
  }
  std::cout << "handset sleep: " << finished->second << "\n";
  // Exits 0 only when the handset says it is asleep; a refused sleep prints its report and exits
  // 1.
  return finished->first ? 0 : 1;
}

int wakeCommand(const std::vector<std::string>& arguments) {
  constexpr const char* Usage = "handset wake DIR";
  if (arguments.size() > 1) {
    return report("wake", std::string("too many arguments; usage: ") + Usage, 2);
  }
  std::string failure;
  auto handset = findRunningHandset(arguments, 0, Usage, failure);
  if (!handset) {
    return report("wake", failure);
  }
  BusSession session;
  // Unlike sleep, wake waits for nothing more: the immediate reply carries both the outcome and
  // its text.
  auto answer = callSimulator(session.bus, SimulatorWakeMember);
  if (!answer) {
    return report("wake", "the handset did not answer");
  }
  if (!answer->first) {
    return report("wake", answer->second);
  }
  std::cout << "handset wake: " << answer->second << "\n";
  return 0;
}

}  // namespace handset
