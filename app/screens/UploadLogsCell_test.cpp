// The log upload of the "More" screen, driven as a person does on a simulated handset, against a
// local HTTP server that records what it is sent.

#include "app/screens/UploadLogsCell.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "app/screens/DeploymentSettings.h"
#include "platform/FileSystem.h"
#include "platform/Hardware.h"
#include "platform/PlistCodec.h"
#include "platform/PlistFile.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/HeadlessDriver.h"
#include "shared/Paths.h"
#include "tests/support/app/ScreensTestHandset.h"
#include "tests/support/http/RecordingHttpServer.h"

namespace {

using platform::PlistValue;

// The identifier the simulated handset reports. Its dashes become X in the address, so every
// request's code must read 5a1eX77c0Xb1.
constexpr const char* Identifier = "5a1e-77c0-b1";
constexpr const char* Success = "Logs sent successfully.";
constexpr const char* Connection = "There was an issue connecting to the remote server. Please try again later.";

// What is sent after the log files, in order.
const std::vector<std::string> FixedSteps = {"settings",
                                             "daemonsettings",
                                             "schedule",
                                             "profiles",
                                             "calendars",
                                             "com.apple.accountsettings",
                                             "com.apple.springboard"};

// What the person saw after answering the confirmation. A title of nullopt with an empty message
// means no status alert appeared.
struct Upload {
  // None when no alert came.
  std::optional<std::string> title;
  std::string message;
};

enum class LogDirectory { WithFiles, Missing };

// The handset with its log directory filled (or missing) and the deployment's log server set.
std::unique_ptr<ScreensTestHandset> handsetFor(const std::string& logServer, LogDirectory logs) {
  return std::make_unique<ScreensTestHandset>([&logServer, logs](ScreensTestHandset& phone) {
    phone.setKey(platform::HardwareStateFilePath, "UniqueIdentifier", Identifier);
    PlistValue deployment;
    deployment.set(LogServerKey, logServer);
    phone.write(DeploymentSettingsFilePath, deployment);
    std::string directory = phone.file(DataDirectoryPath);
    // Clearing the directory first means the Missing case really has none, and the WithFiles case
    // holds only the files written below.
    std::filesystem::remove_all(directory);
    if (logs == LogDirectory::Missing) {
      return;
    }
    ASSERT_TRUE(platform::makeDirectories(directory));
    // The body holds a two-byte UTF-8 sequence, so it is valid UTF-8 and must arrive byte for
    // byte.
    ASSERT_TRUE(platform::writeFileInPlace(directory + "/ErrorD.plist", "<plist>error \xc3\xa9</plist>\n"));
    // A name starting with a dot still ends in .plist, so it is sent, as ".hidden".
    ASSERT_TRUE(platform::writeFileInPlace(directory + "/.hidden.plist", "hidden"));
    // This file lacks the .plist suffix and must never be requested.
    ASSERT_TRUE(platform::writeFileInPlace(directory + "/notes.txt", "not sent"));
    PlistValue profile;
    profile.set("RingTone", true);
    // The binary form is not UTF-8, so the cell has to convert it to the text form before sending.
    ASSERT_TRUE(
        platform::writeFileInPlace(directory + "/defaultProfile.plist", platform::serializePlistBinary(profile)));
    // A link where a log should be is not followed: it is sent empty.
    std::filesystem::create_symlink(phone.file(SettingsFilePath), directory + "/InfoD.plist");
  });
}

// Opens the "More" screen, selects the upload row and answers the confirmation.
Upload runUpload(ScreensTestHandset& handset, const std::string& answer) {
  ui::HeadlessDriver& driver = handset.driver();
  EXPECT_TRUE(driver.tapRow("More"));
  EXPECT_TRUE(driver.tapRow("Send Debug Logs"));
  ui::AlertView* confirmation = driver.visibleAlert();
  EXPECT_NE(confirmation, nullptr);
  // Without a confirmation, an empty Upload is returned so the caller's own expectations fail,
  // instead of using a null alert.
  if (confirmation == nullptr) {
    return {};
  }
  EXPECT_NE(confirmation->message().find("log server"), std::string::npos) << confirmation->message();
  EXPECT_TRUE(driver.answerAlert(answer));
  ui::AlertView* status = driver.visibleAlert();
  // After Cancel no status alert follows, which leaves the title unset.
  if (status == nullptr) {
    return {};
  }
  Upload upload{status->title(), status->message()};
  // The status alert has only its OK button, so answering "OK" closes it.
  EXPECT_EQ(status->numberOfButtons(), 1);
  EXPECT_TRUE(driver.answerAlert("OK"));
  return upload;
}

// The file= name of each recorded request, in the order the server received them.
std::vector<std::string> namesOf(const std::vector<RecordedRequest>& requests) {
  std::vector<std::string> names;
  for (const RecordedRequest& request : requests) {
    names.push_back(request.file());
  }
  return names;
}

// The full expected sequence: the log names, the seven fixed steps, then SystemInfo once or, when
// it is retried, twice. For example, withLogs({}, 2) has 0 + 7 + 2 = 9 entries.
std::vector<std::string> withLogs(std::vector<std::string> logs, int systemInfoCount = 1) {
  logs.insert(logs.end(), FixedSteps.begin(), FixedSteps.end());
  logs.insert(logs.end(), systemInfoCount, "SystemInfo");
  return logs;
}

// The four .plist logs in byte order: '.' sorts before capitals, and capitals before lower case.
// notes.txt is absent.
const std::vector<std::string> LogNames = {".hidden", "ErrorD", "InfoD", "defaultProfile"};

TEST(UploadLogsCell, EveryStepIsSentInOrderAsUtf8Text) {
  RecordingHttpServer server;
  ASSERT_TRUE(server.isRunning());
  auto handset = handsetFor(server.address(), LogDirectory::WithFiles);
  ASSERT_TRUE(handset->isReady());

  Upload upload = runUpload(*handset, "Ok");
  EXPECT_EQ(upload.title, "Log Upload Status");
  EXPECT_EQ(upload.message, Success);

  std::vector<RecordedRequest> requests = server.requests();
  // 4 logs + 7 fixed steps + 1 SystemInfo gives 12 requests in this exact order.
  ASSERT_EQ(namesOf(requests), withLogs(LogNames));
  for (const RecordedRequest& request : requests) {
    SCOPED_TRACE(request.file());
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/sln/logdia/");
    // Everything before &file= is the same in each request; only the file name varies.
    EXPECT_EQ(request.rawQuery.substr(0, request.rawQuery.find("&file=")), "v=4&appId=calmora&code=5a1eX77c0Xb1");
    // The declared length must match the bytes the server actually received, including the empty
    // bodies.
    EXPECT_EQ(request.headers.at("content-length"), std::to_string(request.length));
    EXPECT_EQ(request.headers.at("cache-control"), "no-cache");
    EXPECT_TRUE(request.isUtf8);
  }
  EXPECT_EQ(requests[0].body, "hidden");
  EXPECT_EQ(requests[1].body, "<plist>error \xc3\xa9</plist>\n");
  // InfoD is a symlink, which the cell refuses to read, so its body is empty rather than the
  // settings file's contents.
  EXPECT_EQ(requests[2].body, "");
  // The binary property list goes as its text form.
  std::optional<PlistValue> profile = platform::parsePlist(requests[3].body);
  ASSERT_TRUE(profile.has_value()) << requests[3].body;
  EXPECT_EQ(profile->booleanFor("RingTone"), true);
  // Index 4 is "settings", the first fixed step after the four logs. It is already text, so it is
  // sent unchanged.
  EXPECT_EQ(requests[4].body, platform::readFile(handset->file(SettingsFilePath)));
  // The handset keeps its own preferences in the binary form, as a real one does.
  std::optional<PlistValue> springboard = platform::parsePlist(requests[10].body);
  ASSERT_TRUE(springboard.has_value());
  std::optional<PlistValue> original = platform::readPlist(handset->file(SpringboardPreferencesFilePath));
  ASSERT_TRUE(original.has_value());
  EXPECT_EQ(springboard->size(), original->size());
  EXPECT_EQ(springboard->stringFor("ringtone"), original->stringFor("ringtone"));
  EXPECT_TRUE(requests[10].body.starts_with("<?xml"));
  // The last request is SystemInfo, whose body is built from the simulated device's model, name,
  // system name and version.
  EXPECT_EQ(requests.back().body,
            "Model = iPhone \nName = Hushwell Handset \nsystemName = iPhone OS \nsystemVersion = 3.1.3");
  for (const RecordedRequest& request : requests) {
    EXPECT_EQ(request.body.find(Identifier), std::string::npos) << "the identifier goes only in the address";
  }
}

// Each failing status is set per file name, and a list gives the answers to successive requests of
// that name. The upload continues after every failure, so the full request list is always
// expected.
TEST(UploadLogsCell, TheLastFailingStatusIsReportedAndLaterStepsStillGo) {
  const struct {
    const char* what;
    std::map<std::string, std::vector<int>> answers;
    std::string message;
    int systemInfoCount;
  } cases[] = {
      {"one step fails", {{"settings", {500}}}, "Server Error: 500 ." + std::string(Connection), 1},
      {"the last failure wins",
       {{"ErrorD", {404}}, {"profiles", {503}}},
       "Server Error: 503 ." + std::string(Connection),
       1},
      {"system information sent again", {{"SystemInfo", {500, 200}}}, Success, 2},
      {"the second answer decides", {{"SystemInfo", {500, 502}}}, "Server Error: 502 ." + std::string(Connection), 2},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    // The server answers each name with its listed statuses and answers 200 to everything else.
    RecordingHttpServer server(testCase.answers);
    ASSERT_TRUE(server.isRunning());
    auto handset = handsetFor(server.address(), LogDirectory::WithFiles);
    ASSERT_TRUE(handset->isReady());
    // In "the last failure wins", ErrorD's 404 comes before profiles' 503, so 503 is reported.
    EXPECT_EQ(runUpload(*handset, "Ok").message, testCase.message);
    EXPECT_EQ(namesOf(server.requests()), withLogs(LogNames, testCase.systemInfoCount));
  }
}

TEST(UploadLogsCell, CancelSendsNothing) {
  RecordingHttpServer server;
  ASSERT_TRUE(server.isRunning());
  auto handset = handsetFor(server.address(), LogDirectory::WithFiles);
  ASSERT_TRUE(handset->isReady());
  Upload upload = runUpload(*handset, "Cancel");
  // The streamed message shows what appeared if a status alert came anyway.
  EXPECT_EQ(upload.title, std::nullopt) << upload.message;
  EXPECT_TRUE(server.requests().empty());
}

TEST(UploadLogsCell, MissingLogDirectoryStillSendsTheOtherSteps) {
  RecordingHttpServer server;
  ASSERT_TRUE(server.isRunning());
  auto handset = handsetFor(server.address(), LogDirectory::Missing);
  ASSERT_TRUE(handset->isReady());
  EXPECT_EQ(runUpload(*handset, "Ok").message, Success);
  // With no log directory, only the 7 fixed steps and one SystemInfo are sent: 8 requests, and all
  // of them succeed.
  EXPECT_EQ(namesOf(server.requests()), withLogs({}));
}

TEST(UploadLogsCell, NoAnswerCountsAsStatusZero) {
  RecordingHttpServer server;
  ASSERT_TRUE(server.isRunning());
  std::string address = server.address();
  const std::string failed = "Server Error: 0 ." + std::string(Connection);
  {
    // A log server named without a scheme is reached over HTTPS only: this plain server never
    // gets a request it can read.
    auto handset = handsetFor(address.substr(std::string("http://").size()), LogDirectory::Missing);
    ASSERT_TRUE(handset->isReady());
    EXPECT_EQ(runUpload(*handset, "Ok").message, failed);
    // With no scheme, even the SystemInfo retry reaches the server as nothing it records.
    EXPECT_TRUE(server.requests().empty());
  }
  // Once the server is stopped, nothing listens at its address. That address and an ftp address
  // both leave every request without an answer, which counts as status 0.
  server.stop();
  for (const std::string& logServer : {address, std::string("ftp://127.0.0.1")}) {
    SCOPED_TRACE(logServer);
    auto handset = handsetFor(logServer, LogDirectory::Missing);
    ASSERT_TRUE(handset->isReady());
    EXPECT_EQ(runUpload(*handset, "Ok").message, failed);
  }
}

}  // namespace
