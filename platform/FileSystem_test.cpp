/*
 * Tests the file helpers against real files in a private temporary directory per test. Several
 * tests fork a child so that a write can be cut off by _exit at a chosen step, and the parent then
 * checks what the child left behind. The crash tests install exitAtStep as the fault hook only in
 * the child. The leftover tests plant look-alike names, links, directories and a file locked with
 * flock, then check which of them removeAtomicWriteLeftovers deletes. Planted symbolic links check
 * that writes, and reads with Refuse, never reach the file a link points to.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/PlistFile.h"
#include "platform/TempDirectory.h"

namespace platform {
namespace {

// Each test works in a private directory of its own.
using TempDir = TempDirectory;

// Read by exitAtStep. It is set only inside a forked child, so the parent and later tests keep the
// default.
AtomicWriteStep stopAt = AtomicWriteStep::Created;

// _exit skips destructors and exit handlers, so the child ends like a crashed writer and leaves
// its temporary file behind. The parent never looks at the exit code.
void exitAtStep(AtomicWriteStep step) {
  if (step == stopAt) {
    ::_exit(0);
  }
}

TEST(AtomicWrite, CrashBetweenAnyTwoStepsLeavesOldOrNewFile) {
  const std::string oldContent(10000, 'o');
  const std::string newContent(20000, 'n');
  // Every step is tried in turn. Whichever one the child stops at, the parent must find a whole
  // old file or a whole new one, never a mixture or nothing.
  for (auto step : {AtomicWriteStep::Created, AtomicWriteStep::Written, AtomicWriteStep::Synced, AtomicWriteStep::Owned,
                    AtomicWriteStep::Renamed}) {
    // A fresh directory for each step, so a leftover from one round cannot affect the next.
    TempDir dir;
    std::string target = dir.file("state.plist");
    ASSERT_TRUE(writeFileAtomically(target, oldContent));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Only the child installs the hook, so the parent's own writes and reads run without faults.
    if (child == 0) {
      stopAt = step;
      setAtomicWriteFaultHook(exitAtStep);
      (void)writeFileAtomically(target, newContent);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    auto content = readFile(target);
    // The step is printed as a number so that a failure names the round it happened in.
    ASSERT_TRUE(content.has_value()) << static_cast<int>(step);
    EXPECT_TRUE(*content == oldContent || *content == newContent) << static_cast<int>(step);
    // Once the rename has happened, the old content no longer counts as acceptable.
    if (step == AtomicWriteStep::Renamed) {
      EXPECT_EQ(*content, newContent);
    }
  }
}

TEST(AtomicWrite, ReplacesPlantedSymbolicLinkWithoutFollowingIt) {
  TempDir dir;
  std::string victim = dir.file("victim");
  ASSERT_TRUE(writeFileAtomically(victim, "precious"));
  std::string target = dir.file("daemonsettings.plist");
  // The target is a link to victim before the write, as a planted link would be.
  ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);

  ASSERT_TRUE(writeFileAtomically(target, "new"));
  // Victim keeps its content, so the link was replaced rather than written through.
  EXPECT_EQ(readFile(victim), "precious");
  struct stat info {};
  ASSERT_EQ(::lstat(target.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(readFile(target), "new");

  // Only the target remains: the temporary file was renamed, not left behind.
  auto names = listDirectory(dir.path());
  ASSERT_TRUE(names.has_value());
  // Victim plus target. A third name would be a temporary file that was left behind.
  EXPECT_EQ(names->size(), 2u);
}

TEST(InPlaceWrite, RefusesSymbolicLinkAndReadsFollowOnlyWhenAllowed) {
  TempDir dir;
  std::string victim = dir.file("victim");
  ASSERT_TRUE(writeFileInPlace(victim, "precious"));
  std::string target = dir.file("settings.plist");
  ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);
  // The in-place write refuses the link instead of truncating victim through it.
  EXPECT_FALSE(writeFileInPlace(target, "new"));
  EXPECT_EQ(readFile(victim), "precious");
  // A default Follow read goes through the link to victim's content, while Refuse gives none for
  // the same path.
  EXPECT_EQ(readFile(target), "precious");
  EXPECT_FALSE(readFile(target, LinkPolicy::Refuse).has_value());
}

TEST(AtomicWrite, GivesTheRequestedOwner) {
  // Giving a file to another user needs privileges, so without root the test is skipped.
  if (::geteuid() != 0) {
    GTEST_SKIP() << "changing owners needs root";
  }
  TempDir dir;
  std::string target = dir.file("com.apple.springboard.plist");
  ASSERT_TRUE(writeFileAtomically(target, "x", FileOwner{501, 501}));
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 501u);
  EXPECT_EQ(info.st_gid, 501u);
  // mkstemp creates files with mode 0600, so 0644 here shows that the write sets the permissions
  // itself.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(AtomicWrite, FailsWithoutTouchingAnythingWhenDirectoryIsMissing) {
  TempDir dir;
  // A missing parent directory is not created: the write fails and leaves no trace.
  EXPECT_FALSE(writeFileAtomically(dir.file("missing/file.plist"), "x"));
  EXPECT_FALSE(fileExists(dir.file("missing")));
}

TEST(PlistFile, MissingEmptyAndForeignFilesReadAsNone) {
  TempDir dir;
  ASSERT_TRUE(writeFileInPlace(dir.file("empty"), ""));
  ASSERT_TRUE(writeFileInPlace(dir.file("foreign"), "\x89PNG\r\n"));
  PlistValue list = PlistValue::array();
  ASSERT_TRUE(writePlistAtomically(dir.file("array"), list));
  // Missing, empty and non-plist files all read the same way, as none.
  for (const char* name : {"missing", "empty", "foreign"}) {
    EXPECT_FALSE(readPlist(dir.file(name)).has_value()) << name;
  }
  EXPECT_TRUE(readPlist(dir.file("array")).has_value());
  // An array root parses as a plist but is refused as a dictionary.
  EXPECT_FALSE(readPlistDictionary(dir.file("array")).has_value());
  EXPECT_FALSE(readPlist(dir.path()).has_value()) << "a directory";
}

TEST(FileSystem, MakesDirectoriesWithParentsAndListsThem) {
  TempDir dir;
  std::string deep = dir.file("a/b/c");
  EXPECT_TRUE(makeDirectories(deep));
  // A second call on a directory that already exists still gives true.
  EXPECT_TRUE(makeDirectories(deep));
  EXPECT_TRUE(isDirectory(deep));
  ASSERT_TRUE(writeFileInPlace(dir.file("a/z"), ""));
  // Names come back sorted, directories and files alike.
  EXPECT_EQ(listDirectory(dir.file("a")), (std::vector<std::string>{"b", "z"}));
  EXPECT_FALSE(listDirectory(dir.file("nope")).has_value());
  EXPECT_TRUE(modificationTime(dir.file("a/z")).has_value());
  EXPECT_FALSE(modificationTime(dir.file("nope")).has_value());
}

TEST(FileSystem, PlantedLinkIsNotTakenForTheDirectory) {
  TempDir dir;
  std::string elsewhere = dir.file("elsewhere");
  ASSERT_TRUE(makeDirectories(elsewhere));
  std::string data = dir.file("data");
  ASSERT_EQ(::symlink(elsewhere.c_str(), data.c_str()), 0);
  // The link points at a real directory, yet it does not count as the directory at data.
  EXPECT_FALSE(makeDirectories(data));
  EXPECT_TRUE(removeSymbolicLink(data));
  EXPECT_TRUE(isDirectory(elsewhere)) << "only the link went";
  // The link is already gone, so there is nothing left to remove.
  EXPECT_FALSE(removeSymbolicLink(data));
  // With the link gone, the directory is made at data itself.
  EXPECT_TRUE(makeDirectories(data));
  EXPECT_FALSE(removeSymbolicLink(data)) << "a directory is no link";
  EXPECT_TRUE(isDirectory(data));
}

// What an ended writer leaves beside its target goes; nothing else does.
TEST(AtomicWriteLeftovers, OnlyUnheldRegularFilesOfTheTargetsNameGo) {
  enum Kind { File, Link, Directory, HeldFile };
  struct Entry {
    const char* name;
    Kind kind;
    bool isRemoved;
  };
  // Only the two unheld plain files named "." plus the target's name, a dot and six letters or
  // digits should go. The others differ by a missing dot or separator, five or seven characters, a
  // dash, another target's name, or their kind.
  const Entry entries[] = {
      {".state.plist.aB3xY9", File, true},
      {".state.plist.000000", File, true},
      {"state.plist", File, false},
      {".state.plist.aB3xY", File, false},
      {".state.plist.aB3xY90", File, false},
      {".state.plist.aB-xY9", File, false},
      {"state.plist.aB3xY9", File, false},
      {".other.plist.aB3xY9", File, false},
      {".state.plistaB3xY9", File, false},
      {".state.plist.lINK01", Link, false},
      {".state.plist.dIR001", Directory, false},
      {".state.plist.hELD01", HeldFile, false},
  };
  TempDir dir;
  // A real file for the planted link to point at; it is checked at the end to be untouched.
  std::string linked = dir.file("linked-target");
  ASSERT_TRUE(writeFileAtomically(linked, "keep"));
  std::vector<int> held;
  for (const Entry& entry : entries) {
    std::string path = dir.file(entry.name);
    if (entry.kind == Link) {
      ASSERT_EQ(::symlink(linked.c_str(), path.c_str()), 0);
    } else if (entry.kind == Directory) {
      ASSERT_TRUE(makeDirectories(path));
    } else {
      ASSERT_TRUE(writeFileInPlace(path, "x"));
    }
    // The held entry is written first, then opened again and locked.
    if (entry.kind == HeldFile) {
      // A write in progress, in this or another process, holds its file locked.
      int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
      held.push_back(fd);
    }
  }
  // The removal runs in a forked child, so the held files are locked by a process other than the
  // one cleaning up.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::_exit(removeAtomicWriteLeftovers(dir.file("state.plist")) == 2 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "two removed";
  for (const Entry& entry : entries) {
    struct stat info {};
    // lstat checks the link entry itself, not the file it points to.
    EXPECT_EQ(::lstat(dir.file(entry.name).c_str(), &info) != 0, entry.isRemoved) << entry.name;
  }
  EXPECT_EQ(readFile(linked), "keep");
  for (int fd : held) {
    ::close(fd);
  }
  // With the locks closed, the formerly held file is the only leftover still there.
  EXPECT_EQ(removeAtomicWriteLeftovers(dir.file("state.plist")), 1u) << "no longer held";

  // A link in the directory's place is not followed.
  TempDir other;
  ASSERT_TRUE(writeFileInPlace(other.file(".state.plist.aB3xY9"), "x"));
  std::string linkedDirectory = dir.file("linked-directory");
  ASSERT_EQ(::symlink(other.path().c_str(), linkedDirectory.c_str()), 0);
  // Through the link, other's matching file would qualify, yet nothing is removed.
  EXPECT_EQ(removeAtomicWriteLeftovers(linkedDirectory + "/state.plist"), 0u);
  EXPECT_TRUE(fileExists(other.file(".state.plist.aB3xY9")));
}

TEST(AtomicWriteLeftovers, AWriteEndedMidwayLeavesOneThatGoes) {
  TempDir dir;
  std::string target = dir.file("state.plist");
  ASSERT_TRUE(writeFileAtomically(target, "old"));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    stopAt = AtomicWriteStep::Written;
    setAtomicWriteFaultHook(exitAtStep);
    (void)writeFileAtomically(target, "new");
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(listDirectory(dir.path())->size(), 2u) << "the target and the leftover";
  EXPECT_EQ(removeAtomicWriteLeftovers(target), 1u);
  EXPECT_EQ(listDirectory(dir.path()), std::vector<std::string>{"state.plist"});
  EXPECT_EQ(readFile(target), "old");
}

}  // namespace
}  // namespace platform
