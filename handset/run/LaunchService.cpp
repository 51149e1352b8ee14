/*
 * Keeps Hushwelld running as a child process. Each launch sends its output to the daemon log and
 * watches for its end, and an end schedules a restart one second later through a one-shot timer.
 * While the service is held, a restart that falls due waits for setHeld(false). stop cancels
 * restarts for good and terminates the daemon. Events go to the launch log and to onReport, and
 * onChanged fires when the daemon starts or ends.
 */
#include "handset/run/LaunchService.h"

#include <unistd.h>

#include "handset/run/HandsetLog.h"
#include "platform/Clock.h"
#include "platform/bus/RunLoop.h"

namespace handset {
namespace {

constexpr double RestartDelaySeconds = 1;
// How long the daemon has to end after SIGTERM before it is killed.
constexpr double StopGraceSeconds = 5;

}  // namespace

LaunchService::LaunchService(platform::RunLoop& loop, std::string program, std::vector<std::string> environment)
    : loop_(loop), program_(std::move(program)), environment_(std::move(environment)) {}

LaunchService::~LaunchService() { stop(); }

bool LaunchService::start(std::string& failure) { return launch(failure); }

bool LaunchService::launch(std::string& failure) {
  int output = openHandsetLogFile(DaemonOutputFilePath);
  // Output and error share the log descriptor, which is closed here whether or not the start
  // succeeded; an output of -1 is passed on as it is.
  daemon_ = ChildProcess::start({{program_}, environment_, output, output}, failure);
  if (output >= 0) {
    ::close(output);
  }
  if (!daemon_) {
    report("could not start Hushwelld: " + failure);
    return false;
  }
  ++starts_;
  report("started Hushwelld (pid " + std::to_string(daemon_->pid()) + ")");
  daemon_->watchEnd(loop_, [this](int status) { ended(status); });
  if (onChanged) {
    onChanged();
  }
  return true;
}

void LaunchService::ended(int status) {
  // The pid is read before reset, which destroys the process object.
  report("Hushwelld (pid " + std::to_string(daemon_->pid()) + ") ended with " + describeWaitStatus(status) +
         "; starting it again in 1 s");
  daemon_.reset();
  scheduleRestart();
  if (onChanged) {
    onChanged();
  }
}

void LaunchService::restart() {
  if (isStopped_) {
    return;
  }
  if (isHeld_) {
    // A restart that falls due while held is remembered once; setHeld(false) then carries it out.
    isRestartDue_ = true;
    return;
  }
  std::string failure;
  if (!launch(failure)) {
    // A daemon that cannot start now is tried again, as a launch service keeps trying.
    scheduleRestart();
  }
}

void LaunchService::scheduleRestart() {
  // Assigning replaces any earlier timer; if arming fails, the daemon stays down until setHeld or
  // another start relaunches it.
  restartTimer_ = loop_.addOneShotTimer(platform::now() + RestartDelaySeconds, [this] { restart(); });
  if (!restartTimer_) {
    report("could not arm the restart timer; Hushwelld is not started again");
  }
}

void LaunchService::setHeld(bool isHeld) {
  isHeld_ = isHeld;
  if (!isHeld_ && isRestartDue_) {
    isRestartDue_ = false;
    restart();
  }
}

void LaunchService::stop() {
  // Set first, so neither a restart timer nor a later setHeld(false) can launch again.
  isStopped_ = true;
  restartTimer_.reset();
  if (!daemon_) {
    return;
  }
  daemon_->terminate(StopGraceSeconds);
  report("stopped Hushwelld (pid " + std::to_string(daemon_->pid()) +
         "): " + describeWaitStatus(daemon_->status().value_or(0)));
  daemon_.reset();
}

std::optional<pid_t> LaunchService::daemonPid() const {
  if (!daemon_) {
    return std::nullopt;
  }
  return daemon_->pid();
}

void LaunchService::report(const std::string& line) {
  appendLogLine(LaunchLogFilePath, line);
  if (onReport) {
    onReport(line);
  }
}

}  // namespace handset
