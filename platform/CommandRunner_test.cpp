#include "platform/CommandRunner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace platform
