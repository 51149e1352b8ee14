/*
 * Tests command resolution and running against shell scripts placed in a temporary handset root.
 * ScopedHandsetRoot makes resolveCommand look inside that root. Each script records what it saw
 * into a file, which the test then reads back. One test instead changes PATH and the working
 * directory to exercise the real-root branch, and restores both before checking.
 */
#include "platform/CommandRunner.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/TempDirectory.h"

namespace platform {
namespace {

// The scripts are marked 0755 so that resolveCommand's executable check passes for them.
void writeScript(const std::string& path, const std::string& body) {
  ASSERT_TRUE(makeDirectories(parentDirectory(path)));
  ASSERT_TRUE(writeFileInPlace(path, "#!/bin/sh\n" + body + "\n"));
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

TEST(CommandRunner, ResolvesUnderTheRootAndPassesArgumentsVerbatim) {
  TempDirectory root("hushwell-cmd");
  ScopedHandsetRoot scoped(root.path());
  std::string out = root.file("out");
  // Each argument is written inside brackets, so the boundaries between arguments survive. The
  // exit code 3 checks that the status is passed back.
  writeScript(root.file("usr/bin/echoargs"), "for a in \"$@\"; do printf '[%s]' \"$a\"; done > " + out + "\nexit 3");
  writeScript(root.file("bin/launchctl"), "exit 0");

  // Shell syntax arrives as literal text. The missing "pwned" file shows that no shell ran.
  EXPECT_EQ(runCommand({"echoargs", "a b", "$(touch pwned)", ";", "*"}), 3);
  EXPECT_EQ(readFile(out), "[a b][$(touch pwned)][;][*]");
  EXPECT_FALSE(fileExists(root.file("pwned")));

  EXPECT_EQ(runCommand({"/bin/launchctl", "load", "x"}), 0);
  // "launchctl" exists only in $ROOT/bin, so this checks the second search directory.
  EXPECT_EQ(runCommand({"launchctl"}), 0) << "bare names fall back to $ROOT/bin";
}

TEST(CommandRunner, MissingOrEscapingProgramsDoNotRun) {
  TempDirectory root("hushwell-cmd");
  ScopedHandsetRoot scoped(root.path());
  EXPECT_FALSE(runCommand({}).has_value());
  // Neither the temporary root nor the host has this program, so nothing runs.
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
  // From here, "bin" and "./bin" would both reach the tool if relative elements were searched.
  ASSERT_EQ(::chdir(work.path().c_str()), 0);
  ::setenv("PATH", "bin:./bin", 1);
  auto relative = resolveCommand("hushwell-tool");
  ::setenv("PATH", (work.path() + "/bin").c_str(), 1);
  auto absolute = resolveCommand("hushwell-tool");
  ::setenv("PATH", savedPath.c_str(), 1);
  // The working directory is restored before any expectation, so later tests start where they
  // began.
  ASSERT_EQ(::chdir(savedDirectory), 0);
  // The streamed message is evaluated only when the check fails, and then relative holds a value
  // to dereference.
  EXPECT_FALSE(relative.has_value()) << *relative;
  EXPECT_EQ(absolute, tool);
}

// A program started from a full-screen terminal program must neither read its keys nor write over
// its screen: it runs in a session of its own, with input from /dev/null and output elsewhere.
TEST(CommandRunner, DetachedProgramsHaveNoTerminalInputOrOutput) {
  TempDirectory root("hushwell-cmd");
  ScopedHandsetRoot scoped(root.path());
  std::string out = root.file("out");
  // The probe records the targets of descriptors 0 to 2. It also compares field 6 of
  // /proc/$$/stat, the session id, with its own pid. Its final echo goes to standard output, the
  // log, rather than to the file.
  writeScript(
      root.file("usr/bin/probe"),
      "i=$(readlink /proc/$$/fd/0); o=$(readlink /proc/$$/fd/1); e=$(readlink /proc/$$/fd/2)\n"
      "s=$(cut -d' ' -f6 /proc/$$/stat)\n"
      "{ echo \"$i\"; echo \"$o\"; echo \"$e\"; [ \"$s\" = \"$$\" ] && echo leader; printf '[%s]' \"$@\"; } > " +
          out + "\necho 'to the log'\nexit 4");
  // These are this process's own stream targets, so the test can show the child's differ from
  // them.
  std::string ownOutput = std::filesystem::read_symlink("/proc/self/fd/1").string();
  std::string ownErrors = std::filesystem::read_symlink("/proc/self/fd/2").string();

  // An argument holding spaces, "?" and ":" must arrive as one argument, and exit status 4 must
  // come back.
  EXPECT_EQ(runDetachedCommand({"probe", "mailto:a@b.example?subject=x y", "-z"}), 4);
  std::string seen = readFile(out).value_or("");
  std::vector<std::string> lines;
  // Only newline-terminated lines are collected. The bracketed arguments have no trailing newline,
  // so exactly four lines remain.
  for (std::size_t start = 0, end = 0; (end = seen.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(seen.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 4u) << seen;
  EXPECT_EQ(lines[0], "/dev/null");
  EXPECT_NE(lines[1], ownOutput);
  EXPECT_NE(lines[2], ownErrors);
  EXPECT_EQ(lines[1], lines[2]) << "output and errors go to the same log";
  EXPECT_EQ(lines[3], "leader") << "a session of its own has no controlling terminal";
  EXPECT_TRUE(seen.ends_with("[mailto:a@b.example?subject=x y][-z]")) << seen;

  // Even with the streams set up, an unresolvable program gives none.
  EXPECT_FALSE(runDetachedCommand({"absent-program"}).has_value());
  EXPECT_FALSE(runDetachedCommand({}).has_value());
}

}  // namespace
}  // namespace platform
