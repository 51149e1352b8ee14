/*
 * Publishes the simulator's control object. It takes the service name, declares Sleep and Wake,
 * each answering with its handler's result, and declares the SleepFinished signal before
 * publishing.
 */
#include "handset/run/SimulatorControl.h"

#include "platform/bus/BusService.h"
#include "platform/bus/HandsetBus.h"

namespace handset {

SimulatorControl::SimulatorControl(platform::HandsetBus& bus, Handler onSleep, Handler onWake)
    : bus_(bus), onSleep_(std::move(onSleep)), onWake_(std::move(onWake)) {}

SimulatorControl::~SimulatorControl() = default;

bool SimulatorControl::publish(std::string& failure) {
  if (!bus_.requestName(SimulatorServiceName)) {
    failure = std::string("could not take the name ") + SimulatorServiceName + " on the handset bus";
    return false;
  }
  service_ = std::make_unique<platform::BusService>(bus_, SimulatorPath, SimulatorInterface);
  // Builds a method callback that runs a handler and replies with its done flag and text; the
  // callback refers to the member handler rather than to a copy.
  auto answer = [](Handler& handler) {
    return [&handler](platform::BusMethodCall& call) {
      std::string text;
      bool isDone = handler(text);
      (void)call.reply({isDone, text});
    };
  };
  // Declaration stops at the first step that fails, and any failure, like a failed publish, gives
  // the same message.
  bool isDeclared = service_->addMethod(SimulatorSleepMember, "", "bs", answer(onSleep_)) &&
                    service_->addMethod(SimulatorWakeMember, "", "bs", answer(onWake_)) &&
                    service_->addSignal(SimulatorSleepFinishedMember, "bs");
  if (!isDeclared || !service_->publish()) {
    failure = "could not publish the simulator's control object";
    return false;
  }
  return true;
}

void SimulatorControl::announceSleepFinished(bool isAsleep, const std::string& report) {
  // Does nothing until publish has built the service object.
  if (service_) {
    (void)service_->emitSignal(SimulatorSleepFinishedMember, {isAsleep, report});
  }
}

}  // namespace handset
