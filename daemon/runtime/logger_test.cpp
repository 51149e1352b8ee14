/*
 * Tests the static logger against a temporary handset root by logging, then reading back the
 * property-list files left in the data directory. The fixture rebuilds the directory and the line
 * lists before each test and restores the mask afterwards, because the logger's state is static
 * and would carry from one test to the next.
 */
#include "daemon/runtime/logger.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/PlistFile.h"
#include "platform/TempDirectory.h"
#include "shared/Paths.h"

namespace {

class LoggerTest : public ::testing::Test {
 protected:
  // The fixture's members set the handset root before SetUp runs, so the data directory is made
  // under the temporary root.
  void SetUp() override {
    ASSERT_TRUE(platform::makeDirectories(platform::handsetPath(DataDirectoryPath)));
    logger::initLogger("D");
  }
  // Restores the mask a test may have widened and empties the line lists, so neither reaches the
  // next test.
  void TearDown() override {
    logger::setLevelMask(logger::LogLevel);
    logger::initLogger("D");
  }

  // Reads a file's lines: a missing or unreadable file gives an empty list, and an item that is
  // not a string gives "?".
  std::vector<std::string> lines(const std::string& name) {
    auto array = platform::readPlist(platform::handsetPath(std::string(DataDirectoryPath) + "/" + name));
    std::vector<std::string> result;
    if (array) {
      for (const auto& item : array->items()) {
        result.push_back(item.asString().value_or("?"));
      }
    }
    return result;
  }
  bool exists(const std::string& name) {
    return platform::fileExists(platform::handsetPath(std::string(DataDirectoryPath) + "/" + name));
  }

  platform::TempDirectory root_{"hushwell-logger"};
  platform::ScopedHandsetRoot scopedRoot_{root_.path()};
};

TEST_F(LoggerTest, DefaultMaskKeepsErrorsOnly) {
  logger::Log("info line");
  logger::Log("warning line", logger::Warning);
  EXPECT_FALSE(exists("InfoD.plist"));
  EXPECT_FALSE(exists("WarnD.plist"));
  logger::Log("error line", logger::Error);
  auto written = lines("ErrorD.plist");
  ASSERT_EQ(written.size(), 1u);
  // The message is followed directly by "YYYY-MM-DD HH:MM:SS +HHMM".
  EXPECT_EQ(written[0].rfind("error line", 0), 0u);
  EXPECT_EQ(written[0].size(), std::string("error line").size() + 25);
}

TEST_F(LoggerTest, RotatesErrorsAfterFiftyLinesInARingOfFive) {
  for (int i = 1; i <= 50; ++i) {
    logger::Log("line " + std::to_string(i), logger::Error);
  }
  EXPECT_EQ(lines("ErrorD.plist").size(), 50u);
  EXPECT_FALSE(exists("ErrorD1.plist"));
  // The 51st line opens ErrorD1 with one line instead of joining the full ErrorD.
  logger::Log("line 51", logger::Error);
  ASSERT_EQ(lines("ErrorD1.plist").size(), 1u);
  EXPECT_EQ(lines("ErrorD1.plist")[0].rfind("line 51", 0), 0u);

  // Rotations 2, 3, 4 and 5 (n = 0), then the sixth reuses n = 1 from empty.
  for (int i = 52; i <= 50 * 6 + 1; ++i) {
    logger::Log("line " + std::to_string(i), logger::Error);
  }
  EXPECT_EQ(lines("ErrorD0.plist").size(), 50u);
  ASSERT_EQ(lines("ErrorD1.plist").size(), 1u);
  EXPECT_EQ(lines("ErrorD1.plist")[0].rfind("line 301", 0), 0u);
}

TEST_F(LoggerTest, CombinedLevelsWriteEveryAdmittedFile) {
  logger::setLevelMask(logger::Info | logger::Warning | logger::Error);
  logger::Log("both", logger::Warning | logger::Error);
  EXPECT_EQ(lines("WarnD.plist").size(), 1u);
  EXPECT_EQ(lines("ErrorD.plist").size(), 1u);
  EXPECT_FALSE(exists("InfoD.plist"));
  // An Info file holds 5 × 50 = 250 lines, so exactly 250 stay in InfoD and no rotation happens.
  for (int i = 0; i < 250; ++i) {
    logger::Log("info");
  }
  EXPECT_EQ(lines("InfoD.plist").size(), 250u);
  EXPECT_FALSE(exists("InfoD1.plist"));
}

TEST_F(LoggerTest, TheProcessLetterNamesTheFiles) {
  logger::initLogger("X");
  logger::Log("error", logger::Error);
  EXPECT_TRUE(exists("ErrorX.plist"));
}

TEST_F(LoggerTest, TraceSinkWritesNothingAndMissingDirectoryIsTolerated) {
  Log("trace");
  EXPECT_EQ(platform::listDirectory(platform::handsetPath(DataDirectoryPath))->size(), 0u);
  // Points the handset root at a path under the temporary directory that has no data directory;
  // the test passes as long as logging there returns.
  platform::ScopedHandsetRoot elsewhere(root_.file("nowhere"));
  logger::Log("lost", logger::Error);
}

}  // namespace
