#include "app/screens/UploadLogsCell.h"

#include <algorithm>

#include "app/screens/DeploymentSettings.h"
#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/HttpClient.h"
#include "platform/LocalizedStrings.h"
#include "platform/PlistCodec.h"
#include "platform/Utf8.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "shared/Paths.h"

namespace {

constexpr int SuccessStatus = 200;
constexpr long RequestTimeoutSeconds = 30;
constexpr const char* PlistSuffix = ".plist";

// The files sent after the log directory's, with the name each is sent under.
struct SentFile {
  const char* name;
  const char* handsetPath;
};
constexpr SentFile SentFiles[] = {
    {"settings", SettingsFilePath},
    {"daemonsettings", DaemonSettingsFilePath},
    {"schedule", ScheduleFilePath},
    {"profiles", ProfilesFilePath},
    {"calendars", CalendarsFilePath},
    {"com.apple.accountsettings", AccountSettingsFilePath},
    {"com.apple.springboard", SpringboardPreferencesFilePath},
};

// The log server's address for one upload: the device's code (its identifier with "-" as "X")
// and what is sent. None when the deployment names no usable log server.
std::optional<std::string> endpointFor(const std::string& name) {
  const std::optional<std::string>& server = GetDeploymentSettings().logServer;
  if (!server) {
    return std::nullopt;
  }
  std::string code = ui::Device::currentDevice().uniqueIdentifier();
  std::replace(code.begin(), code.end(), '-', 'X');
  return *server + "/sln/logdia/?v=4&appId=calmora&code=" + platform::percentEncoded(code) +
         "&file=" + platform::percentEncoded(name);
}

std::string systemInformation() {
  ui::Device device = ui::Device::currentDevice();
  return "Model = " + device.model() + " \nName = " + device.name() + " \nsystemName = " + device.systemName() +
         " \nsystemVersion = " + device.systemVersion();
}

}  // namespace

std::shared_ptr<UploadLogsCell> UploadLogsCell::init() { return std::make_shared<UploadLogsCell>(); }

std::shared_ptr<ui::TableViewCell> UploadLogsCell::getTableViewCell(ui::TableView& table) {
  std::shared_ptr<ui::TableViewCell> cell = reusableCell(table);
  cell->setText(ui::localizedString("Send Debug Logs"));
  setAccessory(*cell);
  return cell;
}

void UploadLogsCell::cellSelected(ui::ViewController& screen) {
  controller = screen.weak_from_this();
  auto alert = std::make_shared<ui::AlertView>("", ui::localizedString("UploadMessage"), this, "Ok",
                                               std::vector<std::string>{"Cancel"});
  alert->show();
}

void UploadLogsCell::alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex == 0) {
    UploadLogs();
  }
}

void UploadLogsCell::UploadLogs() {
  std::string directory = platform::handsetPath(DataDirectoryPath);
  // A missing directory sends no log files; the other steps still go.
  std::vector<std::string> names = platform::listDirectory(directory).value_or(std::vector<std::string>{});

  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::Rect{0, 0, 20, 20});
  spinner->setCenter({160, 208});
  spinner->setActivityIndicatorViewStyle(ui::ActivityIndicatorViewStyle::White);
  auto* screen = dynamic_cast<ui::TableViewController*>(controller.lock().get());
  if (screen != nullptr && screen->tableView() != nullptr) {
    screen->tableView()->addSubview(spinner);
  }
  spinner->startAnimating();

  // Every step is sent, failed ones included; the last failing status is the one reported.
  int result = SuccessStatus;
  auto record = [&result](int status) {
    if (status != SuccessStatus) {
      result = status;
    }
  };
  for (const std::string& name : names) {
    if (name.ends_with(PlistSuffix)) {
      record(uploadFile(name, directory));
    }
  }
  for (const SentFile& file : SentFiles) {
    record(send(file.name, generatePostDataForfile(platform::handsetPath(file.handsetPath))));
  }
  record(uploadSystemInfo());

  if (result == SuccessStatus) {
    presentDebugInfo(ui::localizedString("Logs sent successfully."));
  } else {
    presentDebugInfo(
        "Server Error: " + std::to_string(result) + " ." +
        ui::localizedString("There was an issue connecting to the remote server. Please try again later."));
  }
  spinner->stopAnimating();
  spinner->removeFromSuperview();
}

int UploadLogsCell::uploadFile(const std::string& name, const std::string& directory) {
  std::string sentName = name.substr(0, name.size() >= 6 ? name.size() - 6 : 0);
  return send(sentName, generatePostDataForfile(directory + "/" + name));
}

int UploadLogsCell::uploadSystemInfo() {
  std::string body = systemInformation();
  int status = send("SystemInfo", body);
  if (status != SuccessStatus) {
    status = send("SystemInfo", body);
  }
  return status;
}

std::string UploadLogsCell::generatePostDataForfile(const std::string& path) {
  // A link planted where a log should be would send some other file of the handset's owner.
  std::optional<std::string> text = platform::readFile(path, platform::LinkPolicy::Refuse);
  if (!text) {
    return "";
  }
  if (platform::isValidUtf8(*text)) {
    return *text;
  }
  // A property list in the binary form is sent as its text form, so the body stays UTF-8 and
  // nothing of it is lost; anything else that is no text is sent empty.
  std::optional<platform::PlistValue> list = platform::parsePlist(*text);
  return list ? platform::serializePlistXml(*list) : "";
}

int UploadLogsCell::send(const std::string& name, const std::string& body) {
  std::optional<std::string> url = endpointFor(name);
  if (!url) {
    return NoAnswerStatus;
  }
  platform::HttpRequest request{
      .url = *url,
      .method = "POST",
      .headers = {{"Content-Length", std::to_string(body.size())}, {"Content-Type", "text/plain; charset=utf-8"}},
      .body = body,
      .timeoutSeconds = RequestTimeoutSeconds,
      .isCacheAllowed = false};
  return platform::sendSynchronousRequest(request).value_or(NoAnswerStatus);
}

void UploadLogsCell::presentDebugInfo(const std::string& message) {
  auto alert = std::make_shared<ui::AlertView>(ui::localizedString("Log Upload Status"), message, nullptr, "OK");
  alert->show();
}
