/*
 * Tests the init command end to end. A fresh handset must hold every expected file in the expected
 * form, and an occupied or linked target is refused with one line and left unchanged. A working
 * directory left by an interrupted run must not block the next init, and a failure partway must
 * leave the target as it was. The directory comes from the argument before HUSHWELL_ROOT. Most
 * cases run the handset program as a separate process through runHandset and compare the exit
 * status, standard error and a snapshot of the file tree.
 */
#include "handset/core/InitCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/FileSystem.h"
#include "platform/Hardware.h"
#include "platform/PlistFile.h"
#include "shared/Paths.h"
#include "tests/support/handset/HandsetTesting.h"

namespace handset {
namespace {

using fixtures::ProcessOutcome;
using fixtures::runProcess;
using TempDir = platform::TempDirectory;

// Every path under a directory with its content, to show that nothing changed.
std::map<std::string, std::string> snapshot(const std::string& directory) {
  // Maps each path to its content or a directory mark; a missing target gives an empty map, so a
  // run that creates the target shows as a change.
  std::map<std::string, std::string> entries;
  std::error_code error;
  // symlink_status looks at the link itself, so a dangling link still counts as present.
  if (!std::filesystem::exists(std::filesystem::symlink_status(directory, error))) {
    return entries;
  }
  entries[directory] = std::filesystem::is_directory(directory) ? "<directory>" : *platform::readFile(directory);
  if (!std::filesystem::is_directory(directory)) {
    return entries;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    // An unreadable entry is recorded as "?" instead of stopping the snapshot.
    entries[entry.path()] = entry.is_directory() ? "<directory>" : platform::readFile(entry.path()).value_or("?");
  }
  return entries;
}

// Each report ends in a newline, so a one-line message counts 1.
std::size_t lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST(HandsetInit, LaysOutEveryFileOfAFreshHandset) {
  InitializedHandset handset;
  ASSERT_TRUE(handset.isReady()) << handset.outcome().errors;
  EXPECT_EQ(handset.outcome().errors, "");
  const std::string& root = handset.root();

  enum class Kind { XmlPlist, BinaryPlist, Database, Program, Directory, Absent };
  struct Expected {
    std::string handsetPath;
    Kind kind;
  };
  const Expected expected[] = {
      {SettingsFilePath, Kind::XmlPlist},
      {DaemonSettingsFilePath, Kind::XmlPlist},
      {ScheduleFilePath, Kind::XmlPlist},
      {ProfilesFilePath, Kind::XmlPlist},
      {CalendarsFilePath, Kind::XmlPlist},
      {CreditsFilePath, Kind::XmlPlist},
      {ModifiedSoundBehaviourFilePath, Kind::XmlPlist},
      {SpringboardPreferencesFilePath, Kind::BinaryPlist},
      {PhonePreferencesFilePath, Kind::BinaryPlist},
      {MailPreferencesFilePath, Kind::BinaryPlist},
      {SoundsPreferencesFilePath, Kind::BinaryPlist},
      {SystemSoundBehaviourFilePath, Kind::BinaryPlist},
      {AccountSettingsFilePath, Kind::XmlPlist},
      {platform::HardwareStateFilePath, Kind::XmlPlist},
      {CalendarDatabasePath, Kind::Database},
      {"/bin/launchctl", Kind::Program},
      {"/usr/bin/killall", Kind::Program},
      {"/usr/bin/xdg-open", Kind::Program},
      {"/private/var/log/handset", Kind::Directory},
      {"/private/var/run/dbus", Kind::Directory},
      {DataDirectoryPath, Kind::Absent},
      {"/private/var/log/handset/commands.log", Kind::Absent},
  };
  std::vector<std::string> plists;
  for (const Expected& entry : expected) {
    SCOPED_TRACE(entry.handsetPath);
    std::string file = handset.path(entry.handsetPath);
    if (entry.kind == Kind::Absent) {
      EXPECT_FALSE(platform::fileExists(file));
      continue;
    }
    ASSERT_TRUE(platform::fileExists(file));
    if (entry.kind == Kind::Directory) {
      EXPECT_TRUE(platform::isDirectory(file));
    } else if (entry.kind == Kind::Program) {
      EXPECT_EQ(::access(file.c_str(), X_OK), 0);
    } else if (entry.kind != Kind::Database) {
      std::string content = platform::readFile(file).value_or("");
      // Binary property lists start with the bplist00 header, XML ones with the XML declaration.
      EXPECT_TRUE(content.starts_with(entry.kind == Kind::BinaryPlist ? "bplist00" : "<?xml"));
      EXPECT_TRUE(platform::readPlistDictionary(file));
      plists.push_back(file);
    }
  }

  // Another reader of the format reads every property list.
  std::vector<std::string> python = {"python3", "-c",
                                     "import plistlib, sys\n"
                                     "for name in sys.argv[1:]:\n"
                                     "    with open(name, 'rb') as f: plistlib.load(f)\n"};
  // Every plist found above goes to plistlib in one run; any file it cannot load raises and gives
  // a non-zero status.
  python.insert(python.end(), plists.begin(), plists.end());
  ProcessOutcome plistlib = runProcess(python);
  EXPECT_EQ(plistlib.exitStatus, 0) << plistlib.errors;

  ProcessOutcome sqlite = runProcess({"sqlite3", handset.path(CalendarDatabasePath), "select count(*) from Calendar"});
  EXPECT_EQ(sqlite.exitStatus, 0) << sqlite.errors;
  // The database must hold 5 calendars; sqlite3 prints the count followed by a newline.
  EXPECT_EQ(sqlite.output, "5\n");

  auto names = platform::listDirectory(root);
  ASSERT_TRUE(names);
  // The root must hold exactly these six names; a staging directory left behind would show up as
  // another name.
  EXPECT_EQ(*names, (std::vector<std::string>{"Applications", "System", "User", "bin", "private", "usr"}))
      << "nothing of the working directory is left";
}

TEST(HandsetInit, RefusesAnOccupiedDirectoryAndChangesNothing) {
  struct Case {
    const char* name;
    void (*prepare)(const std::string& target);
  };
  // Each case makes the target unusable in a different way; the last is a link to an empty
  // directory, refused even though the directory it points at could take a handset.
  const Case cases[] = {
      {"a file in it",
       [](const std::string& target) {
         std::filesystem::create_directories(target + "/private");
         std::ofstream(target + "/private/notes") << "mine";
       }},
      {"only a hidden file",
       [](const std::string& target) {
         std::filesystem::create_directory(target);
         std::ofstream(target + "/.keep") << "";
       }},
      {"a regular file", [](const std::string& target) { std::ofstream(target) << "not a directory"; }},
      {"a link to an empty directory",
       [](const std::string& target) {
         std::filesystem::create_directory(target + ".real");
         std::filesystem::create_directory_symlink(target + ".real", target);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string target = dir.file("phone");
    c.prepare(target);
    // The snapshot covers the whole temporary directory, so it also catches changes beside the
    // target, such as in the directory a link points at.
    auto before = snapshot(dir.path());
    ProcessOutcome outcome = runHandset({"init", target});
    EXPECT_NE(outcome.exitStatus, 0);
    // Exactly one error line, and it names the target.
    EXPECT_EQ(lineCount(outcome.errors), 1u) << outcome.errors;
    EXPECT_NE(outcome.errors.find(target), std::string::npos) << outcome.errors;
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

// An init stopped by Ctrl-C leaves its working directory behind; the next init takes the
// directory all the same and clears what was left.
TEST(HandsetInit, WhatAnInterruptedInitLeftDoesNotBlockTheNext) {
  TempDir dir;
  std::string target = dir.file("phone");
  // The name is the staging prefix plus six characters, the shape init treats as left over, so the
  // target still counts as empty.
  std::filesystem::create_directories(target + "/.init-tmp-a1B2c3/Applications");
  std::ofstream(target + "/.init-tmp-a1B2c3/Applications/half") << "half a handset";
  ProcessOutcome outcome = runHandset({"init", target});
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.errors;
  EXPECT_FALSE(platform::fileExists(target + "/.init-tmp-a1B2c3"));
  EXPECT_TRUE(platform::isDirectory(target + "/Applications/Hushwell.app"));
}

TEST(HandsetInit, FailureMidwayLeavesTheDirectoryAsItWas) {
  TempDir dir;
  // Packaging whose bundle holds a symbolic link: the copy stops partway through the bundle.
  std::string packaging = dir.file("packaging");
  std::filesystem::copy(HUSHWELL_SOURCE_DIR "/packaging", packaging, std::filesystem::copy_options::recursive);
  std::filesystem::create_symlink("/etc/passwd", packaging + "/Hushwell.app/configs/zz-link.plist");

  struct Case {
    const char* name;
    std::string packagingDirectory;
    bool isDirectoryPresent;
  };
  // Whether the target existed before decides whether it must exist afterwards, and then it must
  // be empty.
  const Case cases[] = {
      {"broken bundle, new directory", packaging, false},
      {"broken bundle, empty directory", packaging, true},
      {"no packaging there", dir.file("nowhere"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string target = dir.file("phone");
    // Each case starts from a missing target and makes it an empty directory only when the case
    // says it is present.
    std::filesystem::remove_all(target);
    if (c.isDirectoryPresent) {
      std::filesystem::create_directory(target);
    }
    ProcessOutcome outcome =
        runHandset({"init", target}, {.environment = {"HUSHWELL_PACKAGING_DIR=" + c.packagingDirectory}});
    EXPECT_NE(outcome.exitStatus, 0);
    EXPECT_EQ(lineCount(outcome.errors), 1u) << outcome.errors;
    EXPECT_EQ(platform::fileExists(target), c.isDirectoryPresent);
    if (c.isDirectoryPresent) {
      // An empty listing shows that no moved entry or working directory stayed behind.
      EXPECT_EQ(platform::listDirectory(target), std::vector<std::string>{});
    }
  }
}

TEST(HandsetInit, TakesItsDirectoryFromTheArgumentOrTheEnvironment) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
  };
  TempDir dir;
  // The relative argument resolves against the process's working directory; when both are given
  // the argument wins, so nothing may appear at the elsewhere path.
  const Case cases[] = {
      {"relative argument", {"init", "phone"}, {}},
      {"argument before the environment", {"init", "phone"}, {"HUSHWELL_ROOT=" + dir.file("elsewhere")}},
      {"environment", {"init"}, {"HUSHWELL_ROOT=" + dir.file("phone")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The target is removed between cases because init refuses a directory that is already
    // occupied.
    std::filesystem::remove_all(dir.file("phone"));
    ProcessOutcome outcome = runHandset(c.arguments, {.environment = c.environment, .workingDirectory = dir.path()});
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors;
    EXPECT_TRUE(platform::fileExists(dir.file("phone") + SettingsFilePath));
    EXPECT_FALSE(platform::fileExists(dir.file("elsewhere")));
  }
}

TEST(HandsetProgram, ExplainsItsUsage) {
  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
    const char* expected;  // in standard output when the status is 0, else in standard error
  };
  // Status 2 for no command or an unknown one, 0 for help, and 1 for an init call that init itself
  // rejects.
  const Case cases[] = {
      {{}, 2, "usage: handset"},
      {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
      {{"--help"}, 0, "init DIR"},
      {{"init"}, 1, "no directory given"},
      {{"init", "a", "b"}, 1, "too many arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ProcessOutcome outcome = runHandset(c.arguments);
    EXPECT_EQ(outcome.exitStatus, c.exitStatus);
    const std::string& text = c.exitStatus == 0 ? outcome.output : outcome.errors;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace handset
