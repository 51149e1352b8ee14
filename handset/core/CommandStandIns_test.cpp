#include "handset/core/CommandStandIns.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "tests/support/handset/HandsetTesting.h"

namespace handset {
namespace {

using fixtures::ProcessOutcome;
using fixtures::runProcess;

// Splits a logged line back into its words the way a shell reads it, one NUL after each word.
std::vector<std::string> wordsOf(const std::string& line, const std::string& workingDirectory) {
  // The line arrives as bash's $1 and eval rebuilds it into an array, so it must be quoted well
  // enough that eval neither splits nor expands it; anything it does run acts in the given working
  // directory.
  ProcessOutcome split = runProcess({"bash", "-c", "eval \"words=($1)\"; printf '%s\\0' \"${words[@]}\"", "bash", line},
                                    {.workingDirectory = workingDirectory});
  EXPECT_EQ(split.exitStatus, 0) << split.errors;
  std::vector<std::string> words;
  std::size_t start = 0;
  // Each word ends in a NUL, so an empty argument shows as two NULs in a row and still becomes an
  // empty word here.
  for (std::size_t end; (end = split.output.find('\0', start)) != std::string::npos; start = end + 1) {
    words.push_back(split.output.substr(start, end - start));
  }
  return words;
}

TEST(CommandStandIns, LogTheirArgumentsAsOneLineAndRunNothing) {
  InitializedHandset handset;
  ASSERT_TRUE(handset.isReady()) << handset.outcome().errors;
  platform::TempDirectory work("hushwell-standin");
  std::string log = handset.path(CommandsLogFilePath);

  struct Case {
    const char* command;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"/bin/launchctl", {"unload", "/System/Library/LaunchDaemons/com.apple.apsd.plist"}},
      {"/usr/bin/killall", {"mediaserverd"}},
      {"/usr/bin/xdg-open", {"mailto:help@brindlewerk.com?subject=Hushwell log&body=a|b>c"}},
      {"/usr/bin/killall", {}},
      {"/bin/launchctl",
       {"two words", "it's \"quoted\"", "$(touch pwned)", "`touch pwned`", "; touch pwned #", "$HOME", "a\nb", "", "-e",
        "\\", "*"}},
  };
  std::size_t lines = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::vector<std::string> argv = {handset.path(c.command)};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // Another handset root in the environment does not move the log: a stand-in logs where it lies.
    ProcessOutcome outcome =
        runProcess(argv, {.environment = {"HUSHWELL_ROOT=" + work.path()}, .workingDirectory = work.path()});
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;

    std::string content = platform::readFile(log).value_or("");
    // After the third case the log must hold exactly 3 newlines; an argument such as "a\nb"
    // written unquoted would push the count past the number of calls.
    ASSERT_EQ(std::count(content.begin(), content.end(), '\n'), static_cast<long>(++lines)) << content;
    // Drops the final newline, then the next line keeps what follows the last remaining newline:
    // the line this call added.
    std::string line = content.substr(0, content.size() - 1);
    line = line.substr(line.find_last_of('\n') + 1);
    std::vector<std::string> expected = {c.command};
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(wordsOf(line, work.path()), expected) << line;
  }
  EXPECT_TRUE(platform::readFile(log).value_or("").starts_with(
      "/bin/launchctl unload /System/Library/LaunchDaemons/com.apple.apsd.plist\n"));
  // Any substitution in the arguments that ran would leave a file in the working directory, which
  // must stay empty.
  EXPECT_EQ(platform::listDirectory(work.path()), std::vector<std::string>{}) << "an argument was run";
  EXPECT_FALSE(platform::fileExists(handset.path("/pwned")));
}

}  // namespace
}  // namespace handset
