/*
 * Tests DirectoryWatch on a real temporary directory and RunLoop. A burst of changes to a watched
 * name must be reported once, after the quiet period. Other names and plain reads must report
 * nothing. Removing the watched directory must report it and end the watch. Each test builds a
 * Watched whose callback only counts reports, then schedules file operations as one-shot timers so
 * they happen while the loop runs.
 */
#include "platform/bus/DirectoryWatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/TempDirectory.h"
#include "platform/bus/RunLoop.h"
#include "tests/support/bus/TestLoop.h"

namespace {

using platform::DirectoryWatch;
using platform::now;
using platform::RunLoop;

// The burst's writes come 0.15 s apart, under this period, so each one restarts it; Watchdog
// bounds the waits so a broken watch fails the test instead of hanging it.
constexpr double Quiet = 0.3;
constexpr double Watchdog = 10;

// Append mode creates the file when it is missing, so the first call also makes the file appear in
// the directory.
void append(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::app);
  file << text;
}

// The watch is declared last, so it is destroyed before the loop and the directory it uses; the
// prefix also covers the "-journal" file, whose name begins with it.
struct Watched {
  platform::TempDirectory directory{"hushwell-directory-watch"};
  RunLoop loop;
  int settled = 0;
  std::unique_ptr<DirectoryWatch> watch;

  Watched() {
    watch = DirectoryWatch::create(loop, directory.path(), "Calendar.sqlitedb", Quiet, [this] { ++settled; });
  }
  // Runs the loop for a while with nothing else happening.
  void idle(double seconds) { (void)loop.runFor(seconds); }
};

TEST(DirectoryWatch, ABurstOfChangesIsReportedOnceItSettles) {
  Watched watched;
  ASSERT_NE(watched.watch, nullptr);
  std::string database = watched.directory.file("Calendar.sqlitedb");
  std::string journal = database + "-journal";
  // A write as the calendar store makes it: journal made, database written several times apart
  // by less than the quiet period, journal removed.
  std::vector<std::unique_ptr<platform::Timer>> steps;
  // Starts at -1 so that a final step that never ran cannot pass for zero reports.
  int settledDuringTheBurst = -1;
  double start = now();
  // Trace: journal at 0.05 s, writes at 0.1, 0.25, 0.4 and 0.55 s, journal removed at 0.6 s; no
  // gap reaches 0.3 s, so the earliest report comes at about 0.9 s.
  steps.push_back(watched.loop.addOneShotTimer(start + 0.05, [&] { append(journal, "j"); }));
  for (int i = 0; i < 4; ++i) {
    steps.push_back(watched.loop.addOneShotTimer(start + 0.1 + i * 0.15, [&] { append(database, "row"); }));
  }
  steps.push_back(watched.loop.addOneShotTimer(start + 0.6, [&] {
    std::filesystem::remove(journal);
    settledDuringTheBurst = watched.settled;
  }));

  ASSERT_TRUE(platform::runUntil(
      watched.loop, [&] { return watched.settled > 0; }, Watchdog));
  EXPECT_EQ(settledDuringTheBurst, 0);
  // Waits three quiet periods after the first report, long enough for a second report from
  // trailing events to show.
  watched.idle(3 * Quiet);
  EXPECT_EQ(watched.settled, 1);
  EXPECT_TRUE(watched.watch->isActive());
}

TEST(DirectoryWatch, OtherFilesAndReadingReportNothing) {
  Watched watched;
  ASSERT_NE(watched.watch, nullptr);
  std::string database = watched.directory.file("Calendar.sqlitedb");
  // Settles once first so that the later count starts from a known 1.
  append(database, "row");
  watched.idle(3 * Quiet);
  ASSERT_EQ(watched.settled, 1);

  auto step = watched.loop.addOneShotTimer(now() + 0.05, [&] {
    // "attachments.db" does not begin with the prefix, and reading the database changes nothing,
    // so the count must stay 1.
    append(watched.directory.file("attachments.db"), "x");
    std::ifstream read(database);
    std::string content;
    read >> content;
  });
  watched.idle(4 * Quiet);
  EXPECT_EQ(watched.settled, 1);
}

TEST(DirectoryWatch, ARemovedDirectoryIsReportedAndEndsTheWatch) {
  Watched watched;
  ASSERT_NE(watched.watch, nullptr);
  std::string inner = watched.directory.file("Calendar");
  std::filesystem::create_directory(inner);
  int settled = 0;
  // An empty prefix makes every name in the inner directory count.
  auto watch = DirectoryWatch::create(watched.loop, inner, "", Quiet, [&] { ++settled; });
  ASSERT_NE(watch, nullptr);
  auto step = watched.loop.addOneShotTimer(now() + 0.05, [&] { std::filesystem::remove_all(inner); });
  ASSERT_TRUE(platform::runUntil(
      watched.loop, [&] { return settled > 0; }, Watchdog));
  EXPECT_FALSE(watch->isActive());

  // The path is gone, so no watch can be made on it.
  EXPECT_EQ(DirectoryWatch::create(watched.loop, inner, "", Quiet, [] {}), nullptr) << "a missing directory";
}

}  // namespace
