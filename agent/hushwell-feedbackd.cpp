// hushwell-feedbackd: the session agent that makes feedbackd, the feedback service of Linux
// phones, follow the profile Hushwelld keeps in force. It runs as the phone's user, reads the
// handset root named by HUSHWELL_ROOT and ends on SIGTERM or SIGINT.

#include <csignal>

#include "agent/FeedbackAgent.h"
#include "agent/FollowingStateFile.h"
#include "daemon/runtime/logger.h"
#include "platform/bus/RunLoop.h"

int main() {
  // The readers of the daemon's files log into the daemon's own log files; the agent keeps out
  // of them and says what it does on standard error, which the user's journal keeps.
  logger::setLevelMask(0);
  platform::RunLoop loop;
  auto onEnd = [&loop] { loop.stop(0); };
  auto terminate = loop.watchSignal(SIGTERM, onEnd);
  auto interrupt = loop.watchSignal(SIGINT, onEnd);
  FeedbackAgent agent(loop, FollowingStateFilePath());
  // At start the agent catches up with what the daemon decided while it was not running.
  agent.CatchUp();
  return loop.run() < 0 ? 1 : 0;
}
