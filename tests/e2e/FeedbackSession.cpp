/*
 * Builds a private desktop session for tests: a test bus serves as the session bus, and the
 * entries from environment() point GSettings, config, state and home into one temporary directory.
 * Those entries go to every child started here: gsettings, dbus-send, feedbackd and the agent.
 * feedbackd and the agent start on demand. profileSetting and profileProperty read the profile two
 * ways, and waitForProfile polls until the values agree. The agent writes to agent.log in the same
 * directory, which agentOutput reads back, and destruction stops the agent, then feedbackd, then
 * the bus.
 */
#include "tests/e2e/FeedbackSession.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "handset/run/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/ProcessArguments.h"
#include "tests/e2e/E2eTesting.h"
#include "tests/e2e/SimulatedHandset.h"
#include "tests/fixtures/RunProcess.h"
#include "tests/support/bus/TestBus.h"
#include "tests/support/bus/TestProcess.h"

namespace e2e {
namespace {

// Seconds each wait in this file polls before giving up; one dbus-send call below allows a reply
// 2000 ms, so several attempts fit in one wait.
constexpr double ReplyTimeout = 20;

// Strips every trailing newline and carriage return so command output compares equal to a bare
// value; an empty string stays empty.
std::string withoutNewline(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

// "'silent'" as gsettings prints a string.
std::string unquoted(std::string text) {
  text = withoutNewline(std::move(text));
  // Only text of two or more characters with a quote at both ends is unwrapped: "'silent'\n" gives
  // silent, while a lone quote or unquoted text comes back as it is after the newline strip.
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

}  // namespace

// Installed means an executable file exists at the fixed path; the test fixture skips its tests
// when this is false.
bool FeedbackSession::isFeedbackdInstalled() { return ::access(FeedbackdProgram, X_OK) == 0; }

// directory_ is declared before bus_, so the temporary directory exists when the bus's socket path
// is taken from it. The home, config and state directories are made up front because the XDG and
// HOME entries point at them; failures to make them are ignored.
FeedbackSession::FeedbackSession()
    : bus_(std::make_unique<platform::TestBus>(
          platform::TestBusOptions{.socketPath = directory_.file("bus"), .exportsAddress = false})) {
  for (const char* part : {"home", "config", "state"}) {
    (void)platform::makeDirectories(directory_.file(part));
  }
}

FeedbackSession::~FeedbackSession() {
  // The agent first: it ends by itself when its session bus goes away.
  (void)stopAgent();
  // feedbackd goes before the bus it is attached to; the temporary directory, declared first, is
  // removed last.
  feedbackd_.reset();
  bus_.reset();
}

bool FeedbackSession::isRunning() const { return bus_->isRunning(); }

std::vector<std::string> FeedbackSession::environment() const {
  // Children given these entries use the private bus, and keyfile GSettings under the temporary
  // config directory, instead of the host's.
  return {"DBUS_SESSION_BUS_ADDRESS=" + bus_->address(), "GSETTINGS_BACKEND=keyfile",
          "XDG_CONFIG_HOME=" + directory_.file("config"), "XDG_STATE_HOME=" + directory_.file("state"),
          "HOME=" + directory_.file("home")};
}

bool FeedbackSession::startFeedbackd() {
  feedbackd_ = std::make_unique<platform::TestProcess>(std::vector<std::string>{FeedbackdProgram}, environment());
  // Readiness is a non-empty Profile property, because profileProperty gives empty until the
  // service answers on the bus.
  return feedbackd_->isStarted() &&
         SimulatedHandset::waitUntil([&] { return !profileProperty().empty(); }, ReplyTimeout);
}

std::string FeedbackSession::profileSetting() const {
  auto outcome =
      fixtures::runProcess({"gsettings", "get", "org.sigxcpu.feedbackd", "profile"}, {.environment = environment()});
  // A nonzero exit gives empty; otherwise the single-quoted string gsettings prints is unwrapped.
  return outcome.exitStatus == 0 ? unquoted(outcome.output) : "";
}

std::string FeedbackSession::profileProperty() const {
  // Reads the service's Profile property with dbus-send; any failure, or output without a string
  // value, gives empty.
  auto outcome = fixtures::runProcess(
      {"dbus-send", "--session", "--print-reply", "--reply-timeout=2000", "--dest=org.sigxcpu.Feedback",
       "/org/sigxcpu/Feedback", "org.freedesktop.DBus.Properties.Get", "string:org.sigxcpu.Feedback", "string:Profile"},
      {.environment = environment()});
  // The reply's last line: `   variant       string "silent"`.
  std::size_t open = outcome.output.find("string \"");
  if (outcome.exitStatus != 0 || open == std::string::npos) {
    return "";
  }
  // 8 is the length of `string "`, so open now points at the value's first character: for `string
  // "silent"` the text up to the next quote is silent.
  open += 8;
  std::size_t close = outcome.output.find('"', open);
  return close == std::string::npos ? "" : outcome.output.substr(open, close - open);
}

bool FeedbackSession::setProfileByHand(const std::string& profile) const {
  return fixtures::runProcess({"gsettings", "set", "org.sigxcpu.feedbackd", "profile", profile},
                              {.environment = environment()})
             .exitStatus == 0;
}

bool FeedbackSession::waitForProfile(const std::string& profile) const {
  // Without a started feedbackd only the gsettings value counts. With one, the property must match
  // too, so a property still lagging behind the setting keeps the wait going.
  return SimulatedHandset::waitUntil(
      [&] { return profileSetting() == profile && (!feedbackd_ || profileProperty() == profile); }, ReplyTimeout);
}

bool FeedbackSession::startAgent(const SimulatedHandset& phone, const std::vector<std::string>& extraEnvironment) {
  // The agent gets the handset's environment, the handset root and, when the handset reports a
  // state, its bus as the system bus. After those come the session entries and last the extra
  // entries.
  std::vector<std::string> entries = phone.environment();
  entries.push_back("HUSHWELL_ROOT=" + phone.root());
  if (auto state = phone.state()) {
    entries.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + state->busAddress);
  }
  for (const std::string& entry : environment()) {
    entries.push_back(entry);
  }
  entries.insert(entries.end(), extraEnvironment.begin(), extraEnvironment.end());
  // Appending keeps earlier agents' output in the same log; one descriptor serves as both output
  // and error stream, and the parent's copy is closed once start returns.
  int output = ::open(directory_.file("agent.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::string problem;
  agent_ = handset::ChildProcess::start(
      {{builtProgram("agent/hushwell-feedbackd")}, platform::environmentWith(entries), output, output}, problem);
  if (output >= 0) {
    ::close(output);
  }
  return agent_ != nullptr;
}

bool FeedbackSession::isAgentRunning() { return agent_ && !agent_->checkEnded(); }

std::optional<int> FeedbackSession::stopAgent() {
  if (!agent_) {
    return std::nullopt;
  }
  // An agent that already ended gets no signal; otherwise it gets SIGTERM and up to ReplyTimeout
  // seconds to end. agent_ is released either way, so a second call returns nullopt.
  if (!agent_->hasEnded()) {
    (void)agent_->sendSignal(SIGTERM);
    (void)SimulatedHandset::waitUntil([&] { return agent_->checkEnded(); }, ReplyTimeout);
  }
  std::optional<int> status = agent_->status();
  agent_.reset();
  return status;
}

std::string FeedbackSession::agentOutput() const {
  return platform::readFile(directory_.file("agent.log")).value_or("");
}

bool FeedbackSession::waitForAgentToSay(const std::string& text) const {
  // Each poll reads the whole log, so text written by an earlier agent of this session also
  // counts.
  return SimulatedHandset::waitUntil([&] { return contains(agentOutput(), text); }, ReplyTimeout);
}

}  // namespace e2e
