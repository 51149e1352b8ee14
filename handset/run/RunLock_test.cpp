/*
 * Checks the run lock across two processes. A forked child takes the lock, says so over one pipe,
 * and waits on another while the parent checks that the lock names the child and refuses a second
 * acquire. Once the child has exited, the lock is free and can be taken again.
 */
#include "handset/run/RunLock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/TempDirectory.h"

namespace {

// A lock held by another process names that process; once it ends, the lock is free.
TEST(RunLock, NamesItsHolderAndFreesItselfWhenTheHolderEnds) {
  platform::TempDirectory directory("hushwell-runlock");
  ASSERT_TRUE(platform::makeDirectories(directory.file("private/var/run/handset")));
  // Points handset paths into the temporary directory, where the lock file's directory was just
  // made.
  platform::ScopedHandsetRoot root(directory.path());
  EXPECT_FALSE(handset::runningHandsetPid().has_value());

  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t holder = ::fork();
  if (holder == 0) {
    std::optional<pid_t> other;
    std::string failure;
    auto lock = handset::RunLock::acquire(other, failure);
    char byte = lock ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(release[0], &byte, 1);
    ::_exit(0);
  }
  char byte = 0;
  // Blocks until the child has tried the lock; 'y' means it holds it.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_EQ(handset::runningHandsetPid(), holder);
  std::optional<pid_t> other;
  std::string failure;
  EXPECT_FALSE(handset::RunLock::acquire(other, failure).has_value());
  EXPECT_EQ(other, holder);

  ASSERT_EQ(::write(release[1], "x", 1), 1);
  // Waiting for the child's exit makes sure the kernel has dropped its lock before the last
  // checks.
  ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
  EXPECT_FALSE(handset::runningHandsetPid().has_value()) << "a lock never outlives its holder";
  other.reset();
  EXPECT_TRUE(handset::RunLock::acquire(other, failure).has_value()) << failure;
  for (int fd : {ready[0], ready[1], release[0], release[1]}) {
    ::close(fd);
  }
}

}  // namespace
