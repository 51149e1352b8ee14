#include "platform/CommandRunner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/TempDirectory.h"

namespace platform {
namespace {

void writeScript(const std::string& path, const std::string& body) {
  ASSERT_TRUE(makeDirectories(parentDirectory(path)));
  ASSERT_TRUE(writeFileInPlace(path, "#!/bin/sh\n" + body + "\n"));
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

TEST(CommandRunner, ResolvesUnderTheRootAndPassesArgumentsVerbatim) {
  TempDirectory root("hushwell-cmd");
  ScopedHandsetRoot scoped(root.path());
  std::string out = root.file("out");
  writeScript(root.file("usr/bin/echoargs"), "for a in \"$@\"; do printf '[%s]' \"$a\"; done > " + out + "\nexit 3");
  writeScript(root.file("bin/launchctl"), "exit 0");

  EXPECT_EQ(runCommand({"echoargs", "a b", "$(touch pwned)", ";", "*"}), 3);
  EXPECT_EQ(readFile(out), "[a b][$(touch pwned)][;][*]");
  EXPECT_FALSE(fileExists(root.file("pwned")));

  EXPECT_EQ(runCommand({"/bin/launchctl", "load", "x"}), 0);
  EXPECT_EQ(runCommand({"launchctl"}), 0) << "bare names fall back to $ROOT/bin";
}

TEST(CommandRunner, MissingOrEscapingProgramsDoNotRun) {
  TempDirectory root("hushwell-cmd");
  ScopedHandsetRoot scoped(root.path());
  EXPECT_FALSE(runCommand({}).has_value());
  EXPECT_FALSE(runCommand({"killall", "mediaserverd"}).has_value()) << "not in the handset, not on the host";
  EXPECT_FALSE(runCommand({"../../bin/true"}).has_value());
  EXPECT_FALSE(resolveCommand("sh").has_value()) << "the host PATH is not searched under a handset root";
}

// On a real handset (root "/") the search path is searched, but never a relative element of it:
// the daemon runs commands as root, from whatever working directory it was started in.
TEST(CommandRunner, RelativeSearchPathElementsAreNeverSearched) {
  TempDirectory work("hushwell-path");
  std::string tool = work.path() + "/bin/hushwell-tool";
  writeScript(tool, "true");
  std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  char savedDirectory[4096];
  ASSERT_NE(::getcwd(savedDirectory, sizeof savedDirectory), nullptr);
  ::unsetenv("HUSHWELL_ROOT");
  ASSERT_EQ(::chdir(work.path().c_str()), 0);
  ::setenv("PATH", "bin:./bin", 1);
  auto relative = resolveCommand("hushwell-tool");
  ::setenv("PATH", (work.path() + "/bin").c_str(), 1);
  auto absolute = resolveCommand("hushwell-tool");
  ::setenv("PATH", savedPath.c_str(), 1);
  ASSERT_EQ(::chdir(savedDirectory), 0);
  EXPECT_FALSE(relative.has_value()) << *relative;
  EXPECT_EQ(absolute, tool);
}

}  // namespace
}  // namespace platform
