#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {
class BusService;
class HandsetBus;
}  // namespace platform

namespace handset {

// The simulator's own object on the handset bus, through which `handset sleep` and
// `handset wake` reach the running handset. Both methods answer at once with (b done, s text);
// the end of a sleep, which may take the whole acknowledgement timeout, is announced by the
// signal SleepFinished(b asleep, s report).
inline constexpr const char* SimulatorServiceName = "net.hushwell.handset.Simulator";
inline constexpr const char* SimulatorPath = "/net/hushwell/handset/Simulator";
inline constexpr const char* SimulatorInterface = "net.hushwell.handset.Simulator";
inline constexpr const char* SimulatorSleepMember = "Sleep";
inline constexpr const char* SimulatorWakeMember = "Wake";
inline constexpr const char* SimulatorSleepFinishedMember = "SleepFinished";

class SimulatorControl {
 public:
  // Each handler gives whether it acted, and the text for the caller.
  using Handler = std::function<bool(std::string& text)>;

  SimulatorControl(platform::HandsetBus& bus, Handler onSleep, Handler onWake);
  ~SimulatorControl();
  SimulatorControl(const SimulatorControl&) = delete;
  SimulatorControl& operator=(const SimulatorControl&) = delete;

  bool publish(std::string& failure);
  void announceSleepFinished(bool isAsleep, const std::string& report);

 private:
  platform::HandsetBus& bus_;
  std::unique_ptr<platform::BusService> service_;
  Handler onSleep_;
  Handler onWake_;
};

}  // namespace handset
